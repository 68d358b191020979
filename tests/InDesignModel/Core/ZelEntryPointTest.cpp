// The catch-all of the host entry points: the neutral answer and one ERROR line naming the operation.

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace entry_point_test
{

// Joins all files in the folder, so the test need not know the log's file name. With the error
// code overload a missing folder gives empty text instead of an exception.
std::string ReadLogs(const std::filesystem::path& folder)
{
    std::string text;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

TEST(ZelEntryPointTest, AnEscapingExceptionGivesTheNeutralAnswerAndOneErrorLine)
{
    TestTemporaryHome logs;
    // The logger is a singleton, so its folder and name must be set before the first guarded call
    // writes a line.
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("entry");

    EXPECT_EQ(GuardEntryPoint<int>("answer", -1, [] { return 5; }), 5);
    EXPECT_EQ(GuardEntryPoint<int>("answer", -1, []() -> int { throw std::runtime_error("bad record"); }), -1);
    EXPECT_TRUE(GuardEntryPoint("step", [] {}));
    // An int is not a std::exception and carries no message, hence the fixed text "unknown
    // exception" in the log.
    EXPECT_FALSE(GuardEntryPoint("step", [] { throw 42; }));

    const std::string log = ReadLogs(logs.Path());
    EXPECT_NE(log.find("[ERROR] answer failed: bad record\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[ERROR] step failed: unknown exception\n"), std::string::npos) << log;
    std::size_t lines = 0;
    for (char c : log)
        lines += c == '\n';
    // Four guarded calls, two of them failing: the successful ones must log nothing.
    EXPECT_EQ(lines, 2u);
}

} // namespace entry_point_test
