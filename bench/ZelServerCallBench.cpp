// One server call round trip of a small command against a raw call of the generated proxy carrying
// the same request to the same simulated content server over plain HTTP, in the same run.
//
// Both sides do the same work but for the call path's own: both send chunked, compressed requests
// without keep-alive (so each call connects anew), with the same time-outs, socket flags and answer
// bounds from the same configuration; both build the command and its request for each call, set
// the SOAP header, hand the answer to the command and check it for errors, and release the answer.
// The difference is the call path's own work (pool, stamping, guard hooks, received files).
//
// A call connects anew and the server starts a thread for it, so a busy machine moves single calls
// by milliseconds. BM_ZelServerCall and BM_RawProxy time each side on its own (compare them with
// interleaved repetitions); BM_CallAgainstRawProxy runs both in one loop, one call of each in
// turn (the side that goes first alternates), timing every call; its counters are the mean call of
// each side ("call_us", "raw_us"), "ratio", the call path's mean over the raw call's, and
// "median_ratio", the same of the medians, and "trimmed_ratio", the same of the means without each
// side's slowest 2 % of calls. On a busy machine a few calls in a hundred stall for milliseconds
// (the machine's other work, not the call's), on one side or the other by chance, and decide the
// plain means: at a load of 25, plain ratios of 0.5 to 1.8 between repetitions whose medians
// stayed within 0.98-1.15. Repetitions last 5 s (a thousand calls of each side or more).

#include "BenchFolder.h"
#include "BenchStatistics.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <vector>

#include "session/ServerConnectionSetup.h"
#include "session/ZelClientConfig.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "testing/SimulatedServer.h"

namespace {

SimulatedServer* gServer = nullptr;

/** A small command: an int, a text and an empty slot. */
class BenchCommand : public SoapCommand
{
public:
    BenchCommand() : SoapCommand(172, nullptr, 3)
    {
        SetIntParam(0, 7);
        SetStringParam(1, L"page p1");
    }
};

// One call through the call path; false when it failed.
bool CallPathCall()
{
    ZelServerCall call;
    BenchCommand command;
    if (!call.Execute(command, nullptr, false))
        return false;
    benchmark::DoNotOptimize(command.GetResponse());
    return true;
}

// The generated proxy, set up as the call path sets up its connections (modes, time-outs, socket
// flags, answer bounds), without the call path's hooks.
class RawCaller
{
public:
    RawCaller() : proxy_(SOAP_IO_CHUNK, SOAP_IO_CHUNK | SOAP_ENC_ZLIB), endpoint_(gServer->Endpoint())
    {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        proxy_.socket_flags = MSG_NOSIGNAL;
        proxy_.connect_timeout = config.GetConnectTimeout();
        proxy_.send_timeout = config.GetIOTimeout();
        proxy_.recv_timeout = config.GetIOTimeout();
        proxy_.recv_maxlength = static_cast<ULONG64>(config.GetMaxResponseBytes());
        proxy_.maxlength = ZelServerAccess::TextCharacterBound(static_cast<ULONG64>(config.GetMaxResponseBytes()));
        proxy_.maxoccurs = static_cast<size_t>(config.GetMaxResponseItems());
    }

    // One call; false when it failed.
    bool Call()
    {
        // A request built for each call, as the call path builds its command for each call.
        BenchCommand command;
        vys__CRequest* request = command.CompleteRequest();
        request->mIdSesion = 0;
        request->mIdUsuario = 0;
        request->SetClientVersion("6.1.16");
        proxy_.soap_header(0, true, 0);
        nskel__ExecCommandResponse answer;
        const bool answered = proxy_.ExecCommand(endpoint_.c_str(), nullptr, request, answer) == SOAP_OK;
        if (answered) {
            command.SetResponse(answer.data);
            benchmark::DoNotOptimize(command.HasError());
            benchmark::DoNotOptimize(command.GetResponse());
        }
        // The answer lives in the context: the command lets go of it before it is released.
        command.SetResponse(nullptr);
        proxy_.destroy();
        proxy_.header = nullptr;
        return answered;
    }

private:
    KelSSvrProxy proxy_;
    const std::string endpoint_;
};

void BM_ZelServerCall(benchmark::State& state)
{
    for (auto _ : state) {
        if (!CallPathCall()) {
            state.SkipWithError("the call failed");
            return;
        }
    }
}
BENCHMARK(BM_ZelServerCall)->UseRealTime();

void BM_RawProxy(benchmark::State& state)
{
    RawCaller raw;
    for (auto _ : state) {
        if (!raw.Call()) {
            state.SkipWithError("the call failed");
            return;
        }
    }
}
BENCHMARK(BM_RawProxy)->UseRealTime();

// One iteration: a call of each side, in turn, each timed on its own.
void BM_CallAgainstRawProxy(benchmark::State& state)
{
    RawCaller raw;
    std::vector<double> callTimes;
    std::vector<double> rawTimes;
    bool callFirst = true;
    const auto timed = [](std::vector<double>& times, const auto& call) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return ok;
    };
    for (auto _ : state) {
        const auto callSide = [&] { return timed(callTimes, CallPathCall); };
        const auto rawSide = [&] { return timed(rawTimes, [&raw] { return raw.Call(); }); };
        const bool ok = callFirst ? callSide() && rawSide() : rawSide() && callSide();
        if (!ok) {
            state.SkipWithError("a call failed");
            return;
        }
        callFirst = !callFirst;
    }
    const double callMean = Mean(callTimes);
    const double rawMean = Mean(rawTimes);
    const double callTrimmed = TrimmedMean(callTimes, 0.02);
    const double rawTrimmed = TrimmedMean(rawTimes, 0.02);
    const double callMedian = Median(callTimes);
    const double rawMedian = Median(rawTimes);
    state.counters["call_us"] = callMean;
    state.counters["raw_us"] = rawMean;
    state.counters["ratio"] = rawMean > 0 ? callMean / rawMean : 0;
    state.counters["median_ratio"] = rawMedian > 0 ? callMedian / rawMedian : 0;
    state.counters["trimmed_ratio"] = rawTrimmed > 0 ? callTrimmed / rawTrimmed : 0;
}
BENCHMARK(BM_CallAgainstRawProxy)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv)
{
    // A profile folder of our own, with the client configuration pointing at the server.
    const std::filesystem::path home = NewBenchProfile();
    if (home.empty())
        return 1;

    SimulatedServer server;
    if (!server.Start()) {
        std::cerr << "cannot start the simulated server: " << server.ErrorText() << "\n";
        return 1;
    }
    gServer = &server;
    {
        std::ofstream config(home / "ZelClient.cfg");
        config << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\n";
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
