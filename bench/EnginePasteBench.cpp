// The engine's paste (293) against the size of its target: zelhost in engine mode with the built
// model plug-in, registered with the simulated content server of this program (its document store on
// a real loopback socket). The source document has one page with one box of an editorial item; each
// target document has one page already holding N such boxes (N = 25, 50, 100, 200, 400, 800). Each
// iteration pastes the source page's box onto the target's page and checks the target in, so the
// target grows by one box per iteration. "engine_cpu" is zelhost's processor time per paste and
// "engine_cpu_per_box" that divided by the target's box count: flat when the engine's work grows
// linearly with its target (the wall time also holds the simulated server's work, which keeps
// every request in its journal). One untimed paste per target warms the engine up. zelhost's
// standard error goes to its folder in the run's temporary folder.

#include <signal.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "EngineFleetRun.h"

namespace {

constexpr int kSourceId = 3101;
constexpr int kSourceEi = 701;
constexpr int kTargetSizes[] = {25, 50, 100, 200, 400, 800};

int TargetId(int boxes) { return 30000 + boxes; }
int TargetPageId(int boxes) { return 40000 + boxes; }

// The source and one target per size, each target's boxes in rows of 20 small frames, each the box of
// an editorial item of its own.
std::string DataSet()
{
    std::ostringstream json;
    json << R"({"documents": [
  {"id": )" << kSourceId << R"(, "file": "origen.indd", "pages": [{"id": 611, "frames": [
    {"bounds": [20, 20, 120, 80], "text": "Caja pegada", "boxId": 41, "ei": )" << kSourceEi << R"(, "eiType": 120}]}],
   "eis": [{"id": )" << kSourceEi << R"(, "extraId": )" << kSourceEi << R"(, "type": 120, "page": 611}]})";
    int nextEi = 100000;
    for (const int boxes : kTargetSizes) {
        json << ",\n  {\"id\": " << TargetId(boxes) << ", \"file\": \"destino-" << boxes
             << ".indd\", \"pages\": [{\"id\": " << TargetPageId(boxes) << ", \"frames\": [";
        std::ostringstream eis;
        for (int i = 0; i < boxes; ++i) {
            const int x = 20 + (i % 20) * 28;
            const int y = 20 + (i / 20) % 40 * 18;
            const int ei = nextEi++;
            json << (i ? ", " : "") << "{\"bounds\": [" << x << ", " << y << ", " << x + 24 << ", " << y + 14
                 << "], \"text\": \"c" << i << "\", \"boxId\": " << i + 1 << ", \"ei\": " << ei
                 << ", \"eiType\": 120}";
            eis << (i ? ", " : "") << "{\"id\": " << ei << ", \"extraId\": " << ei << ", \"type\": 120, \"page\": "
                << TargetPageId(boxes) << "}";
        }
        json << "]}], \"eis\": [" << eis.str() << "]}";
    }
    json << "]}";
    return json.str();
}

SimEngineRequest PasteRequest(int boxes)
{
    return SimEngineRequest::Command(
        293, {SimValue::Int(kSourceId), SimValue::Int(TargetId(boxes)), SimValue::Array({SimValue::Int(TargetPageId(boxes))}),
              SimValue::Array({SimValue::Array({})})});
}

/** The simulated server with the source and the targets, and one registered engine. */
class PasteRun
{
public:
    PasteRun() : run_(DataSet(), 1) {}

    // Pastes once onto the target of that size; what went wrong, empty on success.
    std::string Paste(int boxes)
    {
        const SimEngineAnswer answer =
            run_.Driver().Send("127.0.0.1", run_.Fleet().Port(0), PasteRequest(boxes), ++sent_);
        if (answer.status != 0)
            return "SOAP status " + std::to_string(answer.status) + " " + answer.faultText;
        if (answer.error)
            return Utf16ToUtf8(answer.error->second) + "\n" + run_.Fleet().Errors(0);
        return {};
    }

    double EngineCpuSeconds() { return run_.Fleet().CpuSeconds(); }

private:
    EngineFleetRun run_;
    int sent_ = 0;
};

std::unique_ptr<PasteRun>& Run()
{
    static std::unique_ptr<PasteRun> run;
    return run;
}

void BM_Engine293PasteIntoATargetOfNBoxes(benchmark::State& state)
{
    const int boxes = static_cast<int>(state.range(0));
    if (const std::string failure = Run()->Paste(boxes); !failure.empty()) {
        state.SkipWithError(("warm-up: " + failure).c_str());
        return;
    }
    const double cpuBefore = Run()->EngineCpuSeconds();
    for (auto _ : state) {
        const std::string failure = Run()->Paste(boxes);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    const double cpu = (Run()->EngineCpuSeconds() - cpuBefore) / double(state.iterations());
    state.counters["engine_cpu"] = cpu;
    state.counters["engine_cpu_per_box"] = cpu / boxes;
}

BENCHMARK(BM_Engine293PasteIntoATargetOfNBoxes)
    ->ArgName("boxes")
    ->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    try {
        Run() = std::make_unique<PasteRun>();
    } catch (const std::exception& error) {
        std::cerr << "paste set-up failed: " << error.what() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    Run().reset();
    benchmark::Shutdown();
    return 0;
}
