/*
 * Checks that raising an alert writes an ERROR line to the log in either mode, and that the host
 * shows an alert outside engine mode only. The fixture turns a temporary folder into the home and
 * sends the logger there, so both the log and the client configuration belong to the test. One
 * test passes the mode in and walks through the kinds, the other leaves the mode to the
 * configuration file. What the host did is read from its journal, what was logged from the files
 * on disk.
 */
#include "InDesignModel/Core/ZelModelAlerts.h"

#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ZelModelAlertsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
        VyLogger::GetInstance().SetName("alerts");
    }

    std::string Logs() const { return server_call_test::ReadLogs(home_.Path() / "logs"); }

    TestTemporaryHome home_;
};

// Every kind is one ERROR line with the shown text; outside engine mode the host's alert of that
// kind follows, in engine mode nothing else.
TEST_F(ZelModelAlertsTest, EachKindLogsItsTextAndAlertsOnlyOutsideEngineMode)
{
    const struct {
        ZelModelAlerts::Kind kind;
        const char* journaled; // the alert's journal text, up to the message
    } kinds[] = {
        {ZelModelAlerts::Kind::StartupError, "startup-error \"parser: no memory\""},
        {ZelModelAlerts::Kind::StartupModal, "startup-modal \"parser: no memory\" (0, 1, 3)"},
        {ZelModelAlerts::Kind::Error, "modal \"parser: no memory\" [\"OK\", \"\", \"\"] default 1 icon 1"},
    };
    for (const bool engineMode : {false, true}) {
        for (const auto& row : kinds) {
            // A new host for each row starts with its own journal, so an alert found below was
            // raised by this row.
            hs::TestHost host;
            hs::PMString message("parser: no memory");
            message.SetTranslatable(hs::kFalse);
            ZelModelAlerts::Raise(row.kind, message, engineMode);

            const std::vector<std::string> alerts = host.GetJournal().Texts("alert");
            if (engineMode) {
                EXPECT_TRUE(alerts.empty()) << row.journaled;
            } else {
                ASSERT_EQ(alerts.size(), 1u) << row.journaled;
                // rfind from position 0 can match only at the start, which makes this a prefix
                // test; whatever the journal adds after the listed text stays open.
                EXPECT_EQ(alerts[0].rfind(row.journaled, 0), 0u) << alerts[0];
            }
        }
    }
    const std::string logs = Logs();
    std::size_t lines = 0;
    for (std::size_t at = logs.find("[ERROR] parser: no memory\n"); at != std::string::npos;
         at = logs.find("[ERROR] parser: no memory\n", at + 1))
        ++lines;
    // Two modes times three kinds give 6 lines, because the log folder is shared by all rows while
    // the hosts are not.
    EXPECT_EQ(lines, 6u) << logs;
}

// Without the mode given, the client configuration decides.
TEST_F(ZelModelAlertsTest, ModeComesFromTheClientConfiguration)
{
    TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", "[ZelENGINE]\nEngineMode=true\n");
    hs::TestHost host;
    ZelModelAlerts::Raise(ZelModelAlerts::Kind::StartupModal, hs::PMString("the engine cannot start"));
    EXPECT_EQ(host.GetJournal().Count("alert"), 0u);
    EXPECT_NE(Logs().find("[ERROR] the engine cannot start\n"), std::string::npos) << Logs();
}

} // namespace
