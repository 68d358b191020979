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
//
// The growing target: --pastes=N (default 125) pastes into one target page that starts with
// --first-boxes=M boxes (default 25), in rounds of --round=K pastes (default 25), one benchmark a
// round, run in order; each gives the target's box count at the round's start ("boxes"), the
// wall time of a paste and the processor time per paste of zelhost ("engine_cpu") and of this
// program ("server_cpu": the simulated server), so that the times can be read against the box
// count. Run it alone with --benchmark_filter=GrowingTarget.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iterator>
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
// The growing target's id (its page 40000 + the same).
constexpr int kGrowingTarget = 9999;

struct GrowingOptions {
    int pastes = 125;
    int firstBoxes = 25;
    int round = 25;
};

GrowingOptions& Growing()
{
    static GrowingOptions options;
    return options;
}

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
    std::vector<int> targets(std::begin(kTargetSizes), std::end(kTargetSizes));
    targets.push_back(kGrowingTarget);
    for (const int target : targets) {
        const int boxes = target == kGrowingTarget ? Growing().firstBoxes : target;
        json << ",\n  {\"id\": " << TargetId(target) << ", \"file\": \"destino-" << boxes
             << ".indd\", \"pages\": [{\"id\": " << TargetPageId(target) << ", \"frames\": [";
        std::ostringstream eis;
        for (int i = 0; i < boxes; ++i) {
            const int x = 20 + (i % 20) * 28;
            const int y = 20 + (i / 20) % 40 * 18;
            const int ei = nextEi++;
            json << (i ? ", " : "") << "{\"bounds\": [" << x << ", " << y << ", " << x + 24 << ", " << y + 14
                 << "], \"text\": \"c" << i << "\", \"boxId\": " << i + 1 << ", \"ei\": " << ei
                 << ", \"eiType\": 120}";
            eis << (i ? ", " : "") << "{\"id\": " << ei << ", \"extraId\": " << ei << ", \"type\": 120, \"page\": "
                << TargetPageId(target) << "}";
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

// CPU seconds this process (the simulated server and its store) has used so far.
double ServerCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One round of pastes into the growing target: the target holds `boxes` boxes at its start.
void GrowingTargetRound(benchmark::State& state, int boxes)
{
    const double cpuBefore = Run()->EngineCpuSeconds();
    const double serverBefore = ServerCpuSeconds();
    for (auto _ : state) {
        const std::string failure = Run()->Paste(kGrowingTarget);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    state.counters["boxes"] = boxes;
    state.counters["engine_cpu"] = (Run()->EngineCpuSeconds() - cpuBefore) / double(state.iterations());
    state.counters["server_cpu"] = (ServerCpuSeconds() - serverBefore) / double(state.iterations());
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
    for (int i = 1; i < argc; ++i) {
        const auto option = [&](const char* name, int& value, int low, int high) {
            const std::size_t length = std::strlen(name);
            if (std::strncmp(argv[i], name, length) == 0)
                value = std::clamp(std::atoi(argv[i] + length), low, high);
        };
        option("--pastes=", Growing().pastes, 1, 2000);
        option("--first-boxes=", Growing().firstBoxes, 1, 800);
        option("--round=", Growing().round, 1, 2000);
    }
    // The rounds in order, each from the box count the rounds before it left.
    for (int done = 0; done < Growing().pastes; done += Growing().round) {
        const int boxes = Growing().firstBoxes + done;
        const int pastes = std::min(Growing().round, Growing().pastes - done);
        benchmark::RegisterBenchmark(("BM_Engine293PasteIntoAGrowingTarget/boxes:" + std::to_string(boxes)).c_str(),
                                     [boxes](benchmark::State& state) { GrowingTargetRound(state, boxes); })
            ->Iterations(pastes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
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
