#include "testing/runner/EachTestInItsOwnProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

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
    const char* mode = std::getenv("ZEL_TEST_EACH_IN_OWN_PROCESS");
    if (mode == nullptr || std::string_view(mode) != "1" || GTEST_FLAG_GET(list_tests)) {
        return runTests();
    }
    const std::vector<std::string> names = SelectedTestNames();
    if (names.size() <= 1) {
        return runTests();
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
