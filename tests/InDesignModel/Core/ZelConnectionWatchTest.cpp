// The connection field of the status line while the client logs in again: when the next attempt
// comes, in local time and as a wait.

#include "InDesignModel/Core/ZelConnectionWatch.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(ZelConnectionWatchTest, RetryTextSaysWhenTheNextAttemptComes)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2024-03-05 14:03:07.500 UTC.
    const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709647387500LL));
    const std::wstring lost = L"Reconnecting: the connection to the content server at 127.0.0.1:8080 was lost";
    const struct
    {
        std::chrono::milliseconds delay;
        std::wstring expected;
    } rows[] = {
        {0ms, lost},
        {75ms, lost + L"; next attempt at 14:03:07 (in 0.1 s)"},
        {3200ms, lost + L"; next attempt at 14:03:10 (in 3.2 s)"},
        {9950ms, lost + L"; next attempt at 14:03:17 (in 10 s)"},
        {10000ms, lost + L"; next attempt at 14:03:17 (in 10 s)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ZelConnectionWatch::RetryText(lost, row.delay, now), row.expected) << row.delay.count() << " ms";
    if (saved != nullptr)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
