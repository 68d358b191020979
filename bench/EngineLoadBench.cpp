// Several engines sharing one simulated content server's work, as the content server hands it out:
// N zelhost processes in engine mode with the built model plug-in (N = 1, 2, 4), registered with the
// simulated server of this program (its document store on a real loopback socket), which dispatches
// each command to whichever engine is free. A command is a 101 on one one-page document: fetch, a
// page PDF with the document's preset, check-in. Each iteration dispatches a batch of --batch=N
// commands (default 24, one per document) and waits for every answer; "commands_per_s" is the
// batch's throughput, "engine_cpu" the engines' processor time per command. One untimed batch warms
// the engines up. The machine's other work moves the figures: compare runs made side by side
// (--benchmark_repetitions=3 --benchmark_enable_random_interleaving=true).
//
// BM_EnginesShareDocuments: the same engines on a few shared documents: each batch is --batch=N
// pastes (293) onto three target documents, two in a row onto each, so that the server hands a
// document to one engine at a time and the others take the work on the other documents meanwhile.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "EngineFleetRun.h"
#include "testing/SimEngineLoad.h"

namespace {

int& BatchSize()
{
    static int batch = 24;
    return batch;
}

/**
    The simulated server with a data set, N registered engines, and the batch of work each iteration
    dispatches.
*/
class LoadRun
{
public:
    LoadRun(const std::string& dataSet, int engines, const std::function<void(SimDocStore&)>& prepare,
            std::function<std::vector<SimEngineRequest>()> batch)
        : run_(dataSet, engines, prepare), batch_(std::move(batch))
    {
        const std::string failure = RunBatch();
        if (!failure.empty())
            throw std::runtime_error("warm-up: " + failure);
    }

    // Dispatches one batch and waits for it; what went wrong, empty when every command succeeded.
    std::string RunBatch()
    {
        SimEngineDriver& driver = run_.Driver();
        const std::size_t before = driver.Answers().size();
        const std::vector<SimEngineRequest> work = batch_();
        driver.Dispatch(work);
        if (!driver.WaitForAnswers(before + work.size(), kEventDeadline))
            return "not every command was answered";
        const std::vector<SimEngineAnswer> answers = driver.Answers();
        for (std::size_t i = before; i < answers.size(); ++i) {
            if (answers[i].status != 0 || answers[i].error)
                return "command " + std::to_string(answers[i].index) + " failed" +
                       (answers[i].error ? ": " + Utf16ToUtf8(answers[i].error->second) : std::string());
        }
        return {};
    }

    double EngineCpuSeconds() { return run_.Fleet().CpuSeconds(); }

private:
    EngineFleetRun run_;
    std::function<std::vector<SimEngineRequest>()> batch_;
};

// One document per command of a batch, each checked in with its page PDF.
std::unique_ptr<LoadRun> CheckInRun(int engines)
{
    return std::make_unique<LoadRun>(
        SimEngineLoad::DataSet(BatchSize()), engines,
        [](SimDocStore& store) {
            store.AddPreset(SimEngineLoad::kPresetId, L"Prensa", 1, L"Calidad de prensa");
            for (int i = 0; i < BatchSize(); ++i)
                store.SetPagePresets(SimEngineLoad::kFirstPageId + i, SimEngineLoad::kPresetId, {});
        },
        [] { return SimEngineLoad::Work(BatchSize()); });
}

// Pastes onto three shared targets (from two sources).
std::unique_ptr<LoadRun> SharedRun(int engines)
{
    constexpr int kTargets = 3;
    constexpr int kSources = 2;
    return std::make_unique<LoadRun>(SimEngineLoad::SharedDataSet(kTargets, kSources), engines, nullptr,
                                     [] { return SimEngineLoad::SharedWork(BatchSize(), kTargets, kSources); });
}

void RunBatches(benchmark::State& state, std::unique_ptr<LoadRun> (*make)(int engines))
{
    std::unique_ptr<LoadRun> run;
    try {
        run = make(static_cast<int>(state.range(0)));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double cpuBefore = run->EngineCpuSeconds();
    for (auto _ : state) {
        const std::string failure = run->RunBatch();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    const double commands = double(state.iterations()) * BatchSize();
    state.counters["commands_per_s"] = benchmark::Counter(commands, benchmark::Counter::kIsRate);
    state.counters["engine_cpu"] = (run->EngineCpuSeconds() - cpuBefore) / commands;
}

void BM_EnginesShareTheWork(benchmark::State& state)
{
    RunBatches(state, &CheckInRun);
}

void BM_EnginesShareDocuments(benchmark::State& state)
{
    RunBatches(state, &SharedRun);
}

BENCHMARK(BM_EnginesShareTheWork)->ArgName("engines")->Arg(1)->Arg(2)->Arg(4)->Iterations(3)->Unit(
    benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnginesShareDocuments)->ArgName("engines")->Arg(1)->Arg(2)->Arg(4)->Iterations(3)->Unit(
    benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--batch=", 8) == 0)
            BatchSize() = std::clamp(std::atoi(argv[i] + 8), 1, 500);
    }
    std::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
