// What an interactive zelhost with both built plug-ins costs while nobody touches it: its share of a
// core (the processor time of all its threads over the time that passed), with the counts the
// tests bound (the wake-ups of its main thread and of its other threads, the requests it sends the
// X server, each per second). Case 0: the host alone (its main window); case 1: every palette of
// the UI plug-in open (remembered from an earlier run, as the host restores them at start-up), a
// text field among them; case 2: the same, logged in to zel_simserver (the interactive data set,
// whose local client service hands the client its session), as an editor's client sits between
// two tasks. Each iteration is a window of --window-ms (default 2000) after the host
// has settled (its first idle pass run, its journal quiet for 1.5 s). Needs a display (run under
// xvfb-run -a); the share of a core is only meaningful on an otherwise idle machine (pinned:
// taskset -c 6,7). A run that has not ended after --deadline=SECONDS (default 600) ends with a
// message and a core.

#include <benchmark/benchmark.h>

#include "BenchDeadline.h"
#include "BenchFolder.h"
#include "ProcessorTime.h"
#include "host/ConnectedProfile.h"
#include "host/ThreadWakeups.h"
#include "host/app/XRequestCount.h"
#include "testing/SpawnProcess.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int gWindowMilliseconds = 2000;

using hosttest::ConnectedServer;
using hosttest::PaletteNames;

std::vector<std::string> JournalLines(const fs::path& journal)
{
    std::vector<std::string> lines;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <typename Condition>
bool WaitFor(Condition done, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// zelhost with both plug-ins in a profile folder of its own, ended with the object; logged in to the
// server when there is one.
class IdleHost
{
public:
    IdleHost(const fs::path& folder, bool palettes, const ConnectedServer* server = nullptr)
        : folder_(folder), connected_(server != nullptr)
    {
        const fs::path profile = folder_ / "profile";
        fs::create_directories(profile / ".zelhost");
        if (server != nullptr)
            server->WriteClientConfiguration(profile);
        if (palettes)
            hosttest::RememberEveryPaletteOpen(profile);
        std::vector<std::string> environment = InheritedEnvironment({"HOME=", "ZELHOST_JOURNAL="});
        environment.push_back("HOME=" + profile.string());
        environment.push_back("ZELHOST_JOURNAL=" + Journal().string());
        const std::string program = ZEL_HOST_PROGRAM;
        pid_ = SpawnProcess(program, {program, "--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE},
                            environment, folder_)
                   .pid;
    }
    ~IdleHost()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        if (!WaitForExit(pid_, 60s)) {
            ::kill(pid_, SIGKILL);
            (void)WaitForExit(pid_, 10s);
        }
    }

    pid_t Pid() const { return pid_; }
    fs::path Journal() const { return folder_ / "journal.txt"; }

    // Its first idle pass has run, every palette asked for is open and its journal has been quiet
    // for 1.5 s; false when that did not come within two minutes.
    bool Settle(std::size_t palettes)
    {
        const auto has = [&](const std::string& line) {
            const std::vector<std::string> lines = JournalLines(Journal());
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        const auto restored = [&] {
            std::size_t count = 0;
            for (const std::string& line : JournalLines(Journal()))
                count += line.rfind("palettes: restored ", 0) == 0 ? 1 : 0;
            return count >= palettes;
        };
        const auto online = [&] { return !connected_ || has("status: connection: Online"); };
        if (pid_ <= 0 ||
            !WaitFor([&] { return has("idle: ran \"Engine idle task\" -> next cycle") && restored() && online(); }, 120s))
            return false;
        std::size_t lines = JournalLines(Journal()).size();
        auto since = Clock::now();
        return WaitFor(
            [&] {
                const std::size_t now = JournalLines(Journal()).size();
                if (now != lines) {
                    lines = now;
                    since = Clock::now();
                }
                return Clock::now() - since >= 1500ms;
            },
            120s);
    }

private:
    fs::path folder_;
    bool connected_ = false;
    pid_t pid_ = -1;
};

void BM_IdleHost(benchmark::State& state)
{
    BenchDeadline::SetRunning(__func__ + ("/" + std::to_string(state.range(0))));
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display (run under xvfb-run -a)");
        return;
    }
    const fs::path folder = NewBenchFolder();
    const bool palettes = state.range(0) >= 1;
    const bool connected = state.range(0) == 2;
    double seconds = 0, processor = 0;
    long long mainWakeups = 0, otherWakeups = 0, requests = 0;
    {
        std::optional<ConnectedServer> server;
        if (connected) {
            server.emplace(folder);
            if (!server->Started()) {
                state.SkipWithError("zel_simserver did not start");
                return;
            }
        }
        IdleHost host(folder, palettes, server ? &*server : nullptr);
        if (!host.Settle(palettes ? PaletteNames().size() : 0)) {
            state.SkipWithError("the host did not settle (see host.err in the run's folder)");
            return;
        }
        for (auto _ : state) {
            // The host's own clients (its main window's and the toolkit's), not another program's.
            xcount::XRequestCount count(xcount::XRequestCount::WindowsOf(host.Pid(), "Zel Host"));
            const auto wakeupsBefore = hosttest::ThreadWakeups(host.Pid());
            const long long processorBefore = ProcessorNanoseconds(host.Pid());
            const auto start = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(gWindowMilliseconds));
            const long long processorAfter = ProcessorNanoseconds(host.Pid());
            const auto wakeupsAfter = hosttest::ThreadWakeups(host.Pid());
            const double window = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(window);
            seconds += window;
            processor += static_cast<double>(processorAfter - processorBefore) / 1e9;
            const hosttest::WakeupCount wakeups = hosttest::WakeupsBetween(host.Pid(), wakeupsBefore, wakeupsAfter);
            mainWakeups += wakeups.main;
            otherWakeups += wakeups.others;
            requests += count.Started() ? count.Finish() : 0;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    state.counters["core_percent"] = seconds > 0 ? 100 * processor / seconds : 0;
    state.counters["main_wakeups_per_s"] = seconds > 0 ? mainWakeups / seconds : 0;
    state.counters["other_wakeups_per_s"] = seconds > 0 ? otherWakeups / seconds : 0;
    state.counters["x_requests_per_s"] = seconds > 0 ? requests / seconds : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // It waits on zelhost and the X server: one that stops answering ends the run.
    const BenchDeadline deadline(argc, argv, std::chrono::minutes(10));
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--window-ms=", 0) == 0)
            gWindowMilliseconds = std::max(100, std::atoi(argument.c_str() + 12));
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::RegisterBenchmark("BM_IdleHost", BM_IdleHost)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
