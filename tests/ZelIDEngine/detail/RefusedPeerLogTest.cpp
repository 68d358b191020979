// How many lines a flood of refused engine peers writes: one per address per minute, with the count
// of the refusals that went unlogged.

#include "ZelIDEngine/detail/RefusedPeerLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine_detail::RefusedPeerLog;
using namespace std::chrono_literals;

TEST(RefusedPeerLog, OneLinePerAddressAMinuteCountingTheUnloggedOnes)
{
    RefusedPeerLog log;
    const RefusedPeerLog::Clock::time_point start{};
    int lines = 0;
    for (int i = 0; i < 10000; ++i)
        lines += !log.Refused("192.0.2.7", start + i * 5ms).empty();
    EXPECT_EQ(lines, 1) << "10,000 refusals within 50 s";

    const std::string next = log.Refused("192.0.2.7", start + 61s);
    EXPECT_NE(next.find("Refused engine connection from 192.0.2.7"), std::string::npos) << next;
    EXPECT_NE(next.find("ZelENGINE.AllowedPeers"), std::string::npos) << next;
    EXPECT_NE(next.find("(9999 more from it not logged in the last minute)"), std::string::npos) << next;

    // Another address has a line of its own at once.
    EXPECT_FALSE(log.Refused("192.0.2.8", start + 61s).empty());
    EXPECT_TRUE(log.Refused("192.0.2.8", start + 62s).empty());
}

TEST(RefusedPeerLog, AFloodOfAddressesIsCountedTogetherOnceTheirNumberIsReached)
{
    RefusedPeerLog log;
    const RefusedPeerLog::Clock::time_point start{};
    int lines = 0;
    for (int i = 0; i < 5000; ++i)
        lines += !log.Refused("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), start + 1s).empty();
    EXPECT_EQ(lines, 1024) << "one line for each address remembered, none beyond";

    // Once a minute has passed, the next line names how many further addresses went unlogged.
    const std::string line = log.Refused("10.200.0.1", start + 2min);
    EXPECT_NE(line.find("(3976 from further addresses not logged)"), std::string::npos) << line;
}

} // namespace
