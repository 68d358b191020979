/*
 * Lets real calls to the simulated server fail and checks what the registered reporter makes of
 * the failure. Each test sets the server's answer, creates a host, registers a reporter with a
 * fixed mode, executes the call in an inner scope and then takes the reporter out again. The
 * outcome is read afterwards from the log folder and from the alerts in the host's journal.
 */
#include "InDesignModel/Core/ZelModelErrorReporter.h"

#include "common/SCErrorTypes.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelServerCall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace server_call_test;

struct Case
{
    const char* name;
    bool engineMode;
    bool serverError; // else a transport fault
};

class ZelModelErrorReporterTest : public ServerCallTest, public ::testing::WithParamInterface<Case>
{
};

// A reported failure of a real call becomes one ERROR line; only outside engine mode also an alert.
TEST_P(ZelModelErrorReporterTest, ReportsAsLogLinesInEngineModeAndAlertsOtherwise)
{
    const Case& c = GetParam();
    StartServer();
    server_.SetAnswer(TestCommand::kCode,
                      c.serverError ? SimAnswer::Error(3, L"page locked", {{1, L"by anna"}, {2, L"since noon"}})
                                    : SimAnswer::Fault(SimFault::Side::Receiver, "", "store offline", ""));
    hs::TestHost host;
    ZelModelErrorReporter reporter(c.engineMode);
    // This registration takes the place of the fixture's own reporter_, which is why its list of
    // reports must still be empty at the end.
    ZelErrorReporter::Register(&reporter);
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
    }
    // The reporter is a local object that was registered by address, so it has to be taken out
    // before it goes out of scope.
    ZelErrorReporter::Register(nullptr);

    const std::string logs = ReadLogs(LogFolder());
    // An error list is logged as type name, code and text, followed by its numbered details; a
    // fault carries no such code, so only its reason text is looked for.
    const std::string expected = c.serverError ? std::string(GetErrorTypeName(3)) +
                                                     " (3): page locked; 1: by anna; 2: since noon"
                                               : std::string("store offline");
    EXPECT_NE(logs.find(expected), std::string::npos) << logs;
    EXPECT_NE(logs.find("ERROR"), std::string::npos) << logs;
    EXPECT_EQ(host.GetJournal().Count("alert"), c.engineMode ? 0u : 1u);
    EXPECT_TRUE(reporter_.Reports().empty());
}

// The four cases cross both modes with both kinds of failure. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Modes, ZelModelErrorReporterTest,
                         ::testing::Values(Case{"EngineServerError", true, true}, Case{"EngineFault", true, false},
                                           Case{"ClientServerError", false, true},
                                           Case{"ClientFault", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ZelModelErrorReporterTextTest : public ServerCallTest
{
};

// The engine's log line of a server text with an unpaired surrogate: only that unit replaced.
TEST_F(ZelModelErrorReporterTextTest, AServerTextWithALoneSurrogateKeepsAllButThatUnit)
{
    StartServer();
    // 0xDBFF is a high surrogate and needs a low one after it; here a space follows, so the unit
    // cannot be written as UTF-8.
    server_.SetAnswer(TestCommand::kCode,
                      SimAnswer::Error(3, L"page " + std::wstring(1, wchar_t(0xDBFF)) + L" locked", {{1, L"by anna"}}));
    hs::TestHost host;
    ZelModelErrorReporter reporter(true);
    ZelErrorReporter::Register(&reporter);
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
    }
    ZelErrorReporter::Register(nullptr);

    const std::string logs = ReadLogs(LogFolder());
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD. It stands between the two
    // spaces that surrounded the surrogate, so the text on both sides is shown to survive.
    EXPECT_NE(logs.find(std::string(GetErrorTypeName(3)) + " (3): page \xEF\xBF\xBD locked; 1: by anna"),
              std::string::npos)
        << logs;
}

// Outside engine mode a person reads the alert: what failed (the code's text and the server's),
// what to do about it, and last the error as the engine's log line names it.
TEST_F(ZelModelErrorReporterTextTest, TheClientsAlertSaysWhatFailedAndWhatToDoBeforeTheCode)
{
    StartServer();
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Error(38, L"Editorial item not found", {{1, L"ei 4999"}}));
    hs::TestHost host;
    ZelModelErrorReporter reporter(false);
    ZelErrorReporter::Register(&reporter);
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
    }
    ZelErrorReporter::Register(nullptr);

    const std::vector<std::string> alerts = host.GetJournal().Texts("alert");
    ASSERT_EQ(alerts.size(), 1u);
    const std::string text = "Information entity does not exist.\nEditorial item not found\n\nIt may have been "
                             "deleted or moved on the server. Refresh the list and try again.\n\nERR_NOEI (38): "
                             "Editorial item not found; 1: ei 4999";
    // The quotes are part of the search text and pin both ends of the message: an extra line
    // before or after it would make the search fail.
    EXPECT_NE(alerts[0].find("\"" + text + "\""), std::string::npos) << alerts[0];
}

} // namespace
