// One server call round trip of a small command against a raw call of the generated proxy carrying
// the same request to the same simulated content server over plain HTTP, in the same run.
//
// Both send chunked, compressed requests without keep-alive, so each call connects anew, and both
// build the command and its request for each call; the difference is the call path's own work
// (pool, stamping, header, release of the answer).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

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

void BM_ZelServerCall(benchmark::State& state)
{
    for (auto _ : state) {
        ZelServerCall call;
        BenchCommand command;
        if (!call.Execute(command, nullptr, false)) {
            state.SkipWithError("the call failed");
            return;
        }
        benchmark::DoNotOptimize(command.GetResponse());
    }
}
BENCHMARK(BM_ZelServerCall)->UseRealTime();

void BM_RawProxy(benchmark::State& state)
{
    KelSSvrProxy proxy(SOAP_IO_CHUNK, SOAP_IO_CHUNK);
    soap_set_omode(&proxy, SOAP_ENC_ZLIB);
    proxy.connect_timeout = 10;
    proxy.send_timeout = 120;
    proxy.recv_timeout = 120;
    const std::string endpoint = gServer->Endpoint();
    for (auto _ : state) {
        // A request built for each call, as the call path builds its command for each call.
        BenchCommand command;
        vys__CRequest* request = command.CompleteRequest();
        request->SetClientVersion("6.1.16");
        proxy.soap_header(0, true, 0);
        nskel__ExecCommandResponse answer;
        if (proxy.ExecCommand(endpoint.c_str(), nullptr, request, answer) != SOAP_OK) {
            state.SkipWithError("the call failed");
            return;
        }
        benchmark::DoNotOptimize(answer.data);
        proxy.destroy();
        proxy.header = nullptr;
    }
}
BENCHMARK(BM_RawProxy)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A profile folder of our own, with the client configuration pointing at the server.
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path home = pattern;
    ::setenv("HOME", home.c_str(), 1);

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
