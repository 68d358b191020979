#include "testing/runner/EachTestInItsOwnProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

bool IsDisabled(const std::string& name)
{
    return name.starts_with("DISABLED_");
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
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    if (pidfd >= 0) {
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            pollfd fd{pidfd, POLLIN, 0};
            const int ready = poll(&fd, 1, static_cast<int>(left));
            if (ready > 0) {
                break;
            }
            if (ready < 0 && errno != EINTR) {
                break;
            }
        }
        close(pidfd);
    }
    if (timedOut) {
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        how = "timed out after " + std::to_string(timeoutSeconds) + " s";
        return ChildEnd::timedOut;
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
            if (!alsoDisabled && (IsDisabled(info.test_suite_name()) || IsDisabled(info.name()))) {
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
        const pid_t child = fork();
        if (child < 0) {
            std::fprintf(stderr, "[  FAILED  ] %s: cannot start its process: %s\n", name.c_str(),
                std::strerror(errno));
            failures.push_back(name);
            continue;
        }
        if (child == 0) {
            // Its own process group, so that a time-out also ends what the test started.
            setpgid(0, 0);
            GTEST_FLAG_SET(filter, name);
            const int result = runTests();
            // A name the filter does not select exactly would pass by running nothing.
            std::exit(::testing::UnitTest::GetInstance()->test_to_run_count() == 1 ? result : 3);
        }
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
