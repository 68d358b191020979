/*
 * Crashes child processes on purpose and checks the report that the crash handler leaves behind.
 * In the death tests CrashWith installs the handler in the child and then runs a fault, while the
 * parent sees only how the child ended and which files lie in the shared temporary folder. Reports
 * lists those files and Section cuts one part out of a report for checking. A separate test
 * installs and removes the handler in the test process itself and compares the signal actions
 * before and after.
 */
#include "InDesignModel/Core/ZelCrashHandler.h"

#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

// A pure virtual call: the base's constructor reaches Pure while the object is still a base. The
// classes have external linkage, so that the compiler cannot know every override and bind the call.
struct CrashTestPureBase {
    // While this constructor runs, the object's dynamic type is still the base, so the call lands
    // in the pure virtual slot and the C++ runtime aborts with SIGABRT.
    CrashTestPureBase() { CallPure(); }
    virtual ~CrashTestPureBase() = default;
    // The detour through a function that is not inlined keeps the call virtual. Called directly
    // from the constructor, Pure could be bound at compile time.
    __attribute__((noinline)) void CallPure() { Pure(); }
    virtual void Pure() = 0;
};

struct CrashTestPureDerived : CrashTestPureBase {
    // Needed only so that the class can be instantiated; the process ends before this override
    // could run.
    void Pure() override {}
};

namespace
{

void PureVirtualCall()
{
    CrashTestPureDerived derived;
}

void NullWrite()
{
    // The volatile pointer hides the null from the optimizer, and the volatile target keeps the
    // store from being dropped.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}

void Abort()
{
    std::abort();
}

class ZelCrashHandlerDeathTest : public ::testing::Test
{
protected:
    // Runs in the child: no core file, the handler installed, then the fault.
    void CrashWith(void (*fault)())
    {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Exit codes 3 (install failed) and 4 (the fault returned) are normal exits, so
        // KilledBySignal rejects both. _Exit skips destructors, so the child does not clean up the
        // folder the parent still has to read.
        if (!ZelCrashHandler::Install(folder_.Path(), "6.1.16-test"))
            std::_Exit(3);
        fault();
        std::_Exit(4);
    }

    std::vector<std::filesystem::path> Reports() const
    {
        std::vector<std::filesystem::path> reports;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            reports.push_back(entry.path());
        return reports;
    }

    TestTemporaryHome folder_;
};

// The lines between two section headers of a report.
std::vector<std::string> Section(const std::string& report, const std::string& header, const std::string& next)
{
    // Gives no lines if either header is missing. An empty next means that the section runs to the
    // end of the report.
    const std::size_t begin = report.find(header + "\n");
    const std::size_t end = next.empty() ? report.size() : report.find(next + "\n");
    std::vector<std::string> lines;
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return lines;
    std::size_t at = begin + header.size() + 1;
    while (at < end) {
        const std::size_t lineEnd = report.find('\n', at);
        // A last line without a newline is cut at end. For "maps:\na\nb" end is 9; at 8 no newline
        // is found, so one character, "b", is taken and the loop stops.
        lines.push_back(report.substr(at, std::min(lineEnd, end) - at));
        at = lineEnd == std::string::npos ? end : lineEnd + 1;
    }
    return lines;
}

TEST_F(ZelCrashHandlerDeathTest, FatalSignalsLeaveOneReportAndEndTheProcessAsBefore)
{
    const struct {
        const char* name;
        void (*fault)();
        int signal;
        const char* signalLine;
    } rows[] = {
        {"null write", &NullWrite, SIGSEGV, "signal: 11 (SIGSEGV)"},
        {"pure virtual call", &PureVirtualCall, SIGABRT, "signal: 6 (SIGABRT)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows share one folder, so the earlier report has to go before the count below can
        // mean one report per crash.
        for (const auto& report : Reports())
            std::filesystem::remove(report);

        EXPECT_EXIT(CrashWith(row.fault), ::testing::KilledBySignal(row.signal), "");

        const std::vector<std::filesystem::path> reports = Reports();
        ASSERT_EQ(reports.size(), 1u);
        std::smatch name;
        const std::string fileName = reports[0].filename().string();
        // The captured numbers are compared with the pid and time lines below. The match refers
        // into fileName, so that string must outlive it.
        ASSERT_TRUE(std::regex_match(fileName, name, std::regex(R"(zelmodelplugin-(\d+)-(\d+)\.txt)"))) << fileName;
        struct stat status{};
        ASSERT_EQ(::stat(reports[0].c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        const std::string report = TestTemporaryHome::ReadFile(reports[0]);
        EXPECT_NE(report.find(row.signalLine), std::string::npos) << report.substr(0, 400);
        EXPECT_NE(report.find("\npid: " + name[1].str() + "\n"), std::string::npos);
        EXPECT_NE(report.find("\ntime: " + name[2].str() + " "), std::string::npos);
        EXPECT_NE(report.find("\nversion: 6.1.16-test\n"), std::string::npos);
        EXPECT_NE(report.find("\nthread id: "), std::string::npos);
        // Only the null write has a known fault address; an abort has none to check.
        if (row.signal == SIGSEGV) {
            EXPECT_NE(report.find("\nfault address: 0x0000000000000000\n"), std::string::npos);
        }
        EXPECT_FALSE(Section(report, "backtrace:", "maps:").empty()) << "no backtrace frame";
        const std::vector<std::string> maps = Section(report, "maps:", "");
        EXPECT_TRUE(std::any_of(maps.begin(), maps.end(),
                                [](const std::string& line) { return line.find(" r-xp ") != std::string::npos; }))
            << "no executable mapping in the maps";
    }
}

TEST_F(ZelCrashHandlerDeathTest, FaultInsideTheHandlerDoesNotLoop)
{
    // Set in the parent so that the child starts with it, and reset afterwards because the parent
    // runs on.
    ZelCrashHandler::SetFaultInHandlerForTesting(true);
    // The fault is an abort, yet the child ends by SIGSEGV: the handler's own fault ends the
    // process instead of entering the handler again.
    EXPECT_EXIT(CrashWith(&Abort), ::testing::KilledBySignal(SIGSEGV), "");
    ZelCrashHandler::SetFaultInHandlerForTesting(false);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST(ZelCrashHandlerTest, UninstallRestoresThePreviousActions)
{
    TestTemporaryHome folder;
    struct sigaction before{};
    // A null new action only reads the current one.
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &before), 0);

    ASSERT_TRUE(ZelCrashHandler::Install(folder.Path(), "v"));
    EXPECT_TRUE(ZelCrashHandler::IsInstalled());
    struct sigaction installed{};
    ::sigaction(SIGSEGV, nullptr, &installed);
    // Without SA_ONSTACK the handler would run on the faulting stack and could not start after a
    // stack overflow.
    EXPECT_NE(installed.sa_flags & SA_ONSTACK, 0);
    stack_t altStack{};
    ::sigaltstack(nullptr, &altStack);
    EXPECT_EQ(altStack.ss_flags & SS_DISABLE, 0) << "the installing thread has an alternate stack";

    ZelCrashHandler::Uninstall();
    EXPECT_FALSE(ZelCrashHandler::IsInstalled());
    struct sigaction after{};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // Only the two flags that decide how the handler is called are compared.
    EXPECT_EQ(after.sa_flags & (SA_SIGINFO | SA_ONSTACK), before.sa_flags & (SA_SIGINFO | SA_ONSTACK));

    // An empty folder and an overlong path are refused, and a refused install must leave nothing
    // installed.
    EXPECT_FALSE(ZelCrashHandler::Install("", "v"));
    EXPECT_FALSE(ZelCrashHandler::Install(std::string(5000, 'x'), "v"));
    EXPECT_FALSE(ZelCrashHandler::IsInstalled());
}

} // namespace
