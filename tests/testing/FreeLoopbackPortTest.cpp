// The loopback ports tests hand to the programs they start: taken below the range of outgoing
// connections, free when chosen, 0 when none is.

#include "testing/FreeLoopbackPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "testing/SimListenSocket.h"

namespace {

// One content of the range file with the port expected from it.
struct RangeRow
{
    std::string text;
    int first;
};

TEST(FreeLoopbackPort, FirstOutgoingPortReadsTheRangeFileOrTakesTheKernelsDefault)
{
    // Two numbers separated by white space are accepted. A lone number, a reversed pair such as
    // 61000 and 32768, or a bound outside the valid ports such as 0 or 70000 falls back to 32768,
    // as does a missing file.
    const std::vector<RangeRow> rows = {
        {"32768\t60999\n", 32768}, {"10000 20000", 10000}, {"", 32768},          {"x y", 32768},
        {"40000", 32768},          {"61000 32768", 32768}, {"0 100", 32768},     {"1024 70000", 32768},
    };
    const TestTemporaryHome folder;
    const std::filesystem::path file = folder.Path() / "ip_local_port_range";
    for (const RangeRow& row : rows) {
        TestTemporaryHome::WriteFile(file, row.text);
        EXPECT_EQ(FirstOutgoingPort(file), row.first) << '"' << row.text << '"';
    }
    EXPECT_EQ(FirstOutgoingPort(folder.Path() / "missing"), 32768);
}

TEST(FreeLoopbackPort, ThePortLiesBelowTheOutgoingRangeAndCanBeListenedOn)
{
    for (int i = 0; i < 20; ++i) {
        const int port = FreeLoopbackPort();
        ASSERT_GE(port, 1024);
        ASSERT_LT(port, FirstOutgoingPort());
        SimListenSocket listener;
        // Both steps must succeed: the port has to be usable for a listener, not merely lie in the
        // range.
        EXPECT_TRUE(listener.Bind("127.0.0.1", port) && listener.Listen(1, [](int) {})) << listener.ErrorText();
    }
}

TEST(FreeLoopbackPort, ABusyPortIsPassedOverAndARangeWithoutAFreeOneGivesZero)
{
    SimListenSocket busy;
    const int port = FreeLoopbackPortIn(20000, 30000);
    ASSERT_TRUE(busy.Bind("127.0.0.1", port) && busy.Listen(1, [](int) {})) << busy.ErrorText();
    {
        SimListenSocket next;
        ASSERT_TRUE(next.Bind("127.0.0.1", port + 1)) << "the port after the busy one is taken";
    }
    // The end is exclusive, so this range holds the busy port alone. With port + 2 as the end,
    // port + 1 is the one free choice, and all twenty searches must find it.
    EXPECT_EQ(FreeLoopbackPortIn(port, port + 1), 0);
    std::vector<int> found;
    for (int i = 0; i < 20; ++i)
        found.push_back(FreeLoopbackPortIn(port, port + 2));
    EXPECT_EQ(found, std::vector<int>(20, port + 1));
}

TEST(FreeLoopbackPort, AnEmptyRangeOrOneOutsideThePortsGivesZero)
{
    // Empty, reversed, then partly outside: 65535 itself is a valid port, but the range up to
    // 65537 also takes in 65536 and is refused as a whole.
    const std::vector<std::pair<int, int>> ranges = {{5000, 5000}, {5001, 5000}, {0, 1}, {-10, 1}, {65535, 65537}};
    for (const auto& [first, end] : ranges)
        EXPECT_EQ(FreeLoopbackPortIn(first, end), 0) << first << ".." << end;
}

} // namespace
