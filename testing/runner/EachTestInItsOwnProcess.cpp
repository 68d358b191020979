#include "testing/runner/EachTestInItsOwnProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// Defined by common/VyModuleState.cpp when the program links it: forgets what the program's modules
// keep, as unloading them would.
extern "C" void VyForgetModuleState() __attribute__((weak));

namespace {

// Between the cases of one process, the modules the program links forget what they keep (their
// instances, counts and settings), as a host's unload and load of a plug-in does: a case finds the
// state a fresh process would give it, whether it runs alone or after others.
class ForgetModuleStateBetweenCases : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (VyForgetModuleState != nullptr)
            VyForgetModuleState();
    }
};

bool MatchesPattern(const char* pattern, const char* name)
{
    // Glob with '*' and '?', backtracking over the last '*' only.
    const char* star = nullptr;
    const char* afterStar = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            afterStar = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++afterStar;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

bool MatchesAnyPattern(const std::string& name, std::string_view patterns)
{
    while (true) {
        const size_t colon = patterns.find(':');
        const std::string pattern(patterns.substr(0, colon));
        if (MatchesPattern(pattern.c_str(), name.c_str())) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        patterns.remove_prefix(colon + 1);
    }
}


int TimeoutSeconds()
{
    const char* text = std::getenv("ZEL_TEST_TIMEOUT");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 300;
}

// A case run in this process ends within the time-out (ZEL_TEST_TIMEOUT, default 300 s), as one run
// in a process of its own does: a case that waits on something that does not answer (the X server,
// a peer program) ends the program with its name and a core for its stacks, instead of holding it.
// Only where the cases run in this process: its thread would hold its lock across a fork.
class CaseDeadline : public ::testing::EmptyTestEventListener {
public:
    explicit CaseDeadline(int seconds) : watch_(new Watch(seconds))
    {
        std::thread([watch = watch_] { watch->Run(); }).detach();
    }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        const std::lock_guard<std::mutex> lock(watch_->mutex);
        watch_->running = std::string(info.test_suite_name()) + "." + info.name();
        watch_->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(watch_->seconds);
        watch_->changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::lock_guard<std::mutex> lock(watch_->mutex);
        watch_->running.clear();
        watch_->changed.notify_all();
    }

private:
    // What the listener shares with its thread: never destroyed, as the thread waits on it until the
    // process ends (Google Test destroys its listeners at exit).
    struct Watch {
        explicit Watch(int seconds) : seconds(seconds) {}

        [[noreturn]] void Run()
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (true) {
                if (running.empty()) {
                    changed.wait(lock);
                    continue;
                }
                if (changed.wait_until(lock, deadline) == std::cv_status::no_timeout)
                    continue;
                if (running.empty() || std::chrono::steady_clock::now() < deadline)
                    continue;
                std::fprintf(stderr, "[  FAILED  ] %s: timed out after %d s (ZEL_TEST_TIMEOUT)\n", running.c_str(),
                             seconds);
                std::fflush(stdout);
                std::fflush(stderr);
                std::abort();
            }
        }

        const int seconds;
        std::mutex mutex;
        std::condition_variable changed;
        std::string running;
        std::chrono::steady_clock::time_point deadline;
    };

    Watch* const watch_;
};

// Runs the selected cases in this process, each within the time-out.
int RunHere(const std::function<int()>& runTests)
{
    static bool watching = false;
    if (!watching) {
        watching = true;
        ::testing::UnitTest::GetInstance()->listeners().Append(new CaseDeadline(TimeoutSeconds()));
    }
    return runTests();
}

enum class ChildEnd { passed, failed, timedOut };

// Waits for the child, killing it and its process group once the deadline has passed.
ChildEnd WaitForChild(pid_t child, int timeoutSeconds, std::string& how)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (true) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            how = std::string("cannot wait for its process: ") + std::strerror(errno);
            return ChildEnd::failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            how = "timed out after " + std::to_string(timeoutSeconds) + " s";
            return ChildEnd::timedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) {
            return ChildEnd::passed;
        }
        how = "exit code " + std::to_string(WEXITSTATUS(status));
        return ChildEnd::failed;
    }
    if (WIFSIGNALED(status)) {
        how = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " ("
            + strsignal(WTERMSIG(status)) + ")";
        return ChildEnd::failed;
    }
    how = "ended with status " + std::to_string(status);
    return ChildEnd::failed;
}

} // namespace

bool MatchesGoogleTestFilter(const std::string& name, const std::string& filter)
{
    const size_t dash = filter.find('-');
    std::string_view positive(filter.data(), dash == std::string::npos ? filter.size() : dash);
    const std::string_view negative = dash == std::string::npos
        ? std::string_view()
        : std::string_view(filter).substr(dash + 1);
    if (positive.empty()) {
        positive = "*";
    }
    return MatchesAnyPattern(name, positive) && (negative.empty() || !MatchesAnyPattern(name, negative));
}

std::vector<std::string> SelectedTestNames()
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool alsoDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> names;
    const ::testing::UnitTest& unitTest = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unitTest.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unitTest.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(info.test_suite_name()) + "." + info.name();
            // Google Test's rule: the suite's or the case's name matches the filter below.
            const char* const disabled = "DISABLED_*:*/DISABLED_*";
            if (!alsoDisabled && (MatchesGoogleTestFilter(info.test_suite_name(), disabled)
                                     || MatchesGoogleTestFilter(info.name(), disabled))) {
                continue;
            }
            if (MatchesGoogleTestFilter(name, filter)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

int RunEachTestInItsOwnProcess(const std::function<int()>& runTests)
{
    static bool listening = false;
    if (!listening) {
        listening = true;
        ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetModuleStateBetweenCases);
    }
    const char* mode = std::getenv("ZEL_TEST_EACH_IN_OWN_PROCESS");
    if (GTEST_FLAG_GET(list_tests)) {
        return runTests();
    }
    if (mode == nullptr || std::string_view(mode) != "1") {
        return RunHere(runTests);
    }
    const std::vector<std::string> names = SelectedTestNames();
    if (names.size() <= 1) {
        return RunHere(runTests);
    }
    const int timeoutSeconds = TimeoutSeconds();
    std::vector<std::string> failures;
    for (const std::string& name : names) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t runner = getpid();
        const pid_t child = fork();
        if (child < 0) {
            std::fprintf(stderr, "[  FAILED  ] %s: cannot start its process: %s\n", name.c_str(),
                std::strerror(errno));
            failures.push_back(name);
            continue;
        }
        if (child == 0) {
            // Its own process group, so that a time-out also ends what the test started; it ends
            // with the runner (an interrupted run leaves no test behind).
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != runner) {
                _exit(1);
            }
            GTEST_FLAG_SET(filter, name);
            const int result = runTests();
            // A name the filter does not select exactly would pass by running nothing.
            std::exit(::testing::UnitTest::GetInstance()->test_to_run_count() == 1 ? result : 3);
        }
        setpgid(child, child);
        std::string how;
        if (WaitForChild(child, timeoutSeconds, how) != ChildEnd::passed) {
            std::printf("[  FAILED  ] %s: %s\n", name.c_str(), how.c_str());
            failures.push_back(name);
        }
    }
    std::printf("[==========] %zu tests, each in its own process: %zu passed, %zu failed\n", names.size(),
        names.size() - failures.size(), failures.size());
    for (const std::string& name : failures) {
        std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
