// Lines per second of VyLogger against spdlog's basic file sink writing comparable lines (UTC time
// with microseconds, thread id, level), each flushing every line, with one and with four threads.
#include "common/VyLogger.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kMessage = "SCCheckOut: page 1234 of publication 56 checked out by user 7";

// Returns a reference to the shared pointer itself, so that main can fill it and later reset it.
// It is empty until main assigns it, and BM_Spdlog dereferences it unchecked, so the assignment
// has to come before the benchmarks run.
std::shared_ptr<spdlog::logger>& SpdLogger()
{
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

void BM_VyLogger(benchmark::State& state)
{
    VyLogger& logger = VyLogger::GetInstance();
    for (auto _ : state)
        logger.Log(VyLogLevel::kInfo, kMessage);
    state.SetItemsProcessed(state.iterations());
}
// Real time makes the rate follow the wall clock, so time that threads spend waiting for each
// other or for the disk counts too.
BENCHMARK(BM_VyLogger)->Threads(1)->Threads(4)->UseRealTime();

void BM_Spdlog(benchmark::State& state)
{
    spdlog::logger& logger = *SpdLogger();
    // Passed as a string view, the message is logged as it stands and not parsed as a format
    // string.
    for (auto _ : state)
        logger.log(spdlog::level::info, spdlog::string_view_t(kMessage.data(), kMessage.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Spdlog)->Threads(1)->Threads(4)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // mkdtemp replaces the six X characters in place, so it needs this writable string; afterwards
    // pattern holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-logbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path folder = pattern;

    VyLogger& logger = VyLogger::GetInstance();
    logger.SetName("zelplugin");
    logger.SetFolder(folder / "zellogs");
    logger.SetMaxFileSize(10485760);
    logger.SetLevel(VyLogLevel::kInfo);
    logger.SetEcho(false);

    // The _mt sink locks around each write, which the four-thread run needs.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((folder / "spdlog.log").string());
    SpdLogger() = std::make_shared<spdlog::logger>("bench", sink);
    SpdLogger()->set_pattern("[%d-%m-%Y][%H:%M:%S.%f] [%t] [%l] %v", spdlog::pattern_time_type::utc);
    SpdLogger()->set_level(spdlog::level::info);
    // Trace is the lowest level, so the info lines written here are each flushed.
    SpdLogger()->flush_on(spdlog::level::trace);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SpdLogger().reset();
    // With an error code, remove_all reports a file system failure without throwing, and a failed
    // clean-up leaves the exit code at 0.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
