// Start-up and shut-down of the built ZelModelPlugin.so in the host stand-in, against the simulated
// content server and the simulated local client service on free loopback ports: one scenario per
// process (the plug-in's configuration and server client are process singletons).

#include "testing/FreeLoopbackPort.h"
#include "InDesignModel/Core/KelClientServerCall.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "TestTemporaryHome.h"
#include "common/MsgfmtCatalogue.h"
#include "common/VyLogger.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/base/HostSettings.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimLoginRow.h"
#include "testing/SimulatedServer.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kStartupPlugInFile = ZEL_MODEL_PLUGIN_FILE;

// Command codes as they appear in the server's journal. The tests count and look up requests by
// them.
constexpr int kLogin = 58;
constexpr int kLogout = 59;
constexpr int kPreferences = 55;
constexpr int kPrivileges = 44;
// Goes out in the local service's answer and has to come back in slot 4 of the login and slot 0 of
// the privileges request, which shows the session's user is passed on.
constexpr int kLocalUserId = 7;
constexpr const wchar_t* kEngineUser = L"motor";
// The whole log is searched for this text, so it must stay something that no ordinary log line
// contains.
constexpr const char* kEnginePassword = "s3cret-engine-pw";
// The time-outs the configuration gives every call, in seconds.
constexpr int kConnectTimeout = 2;
// Also bounds the start-up against a silent local service, so a larger value here lengthens the
// LocalSilent row.
constexpr int kIOTimeout = 2;

// With None the service is not started. NotListening starts it without listening, so the
// configuration names a port where no one answers. The next three accept the call but give no
// usable session.
enum class Local { None, NotListening, Fault, MalformedHttp, Silent, Answers };
// Both Unreachable values start the server without listening; the second one opens it after
// start-up. ChannelRefused accepts the login and then fails the first clientConnect.
enum class Server { Up, Refuses, Unreachable, ChannelRefused, UnreachableThenUp };

// The table fills this by position, so a field added or moved here must be added or moved in each
// row as well. The counts are exact, which makes an unwanted retry fail just as a missing call
// does.
struct Scenario
{
    const char* name;
    Local local;
    Server server;
    bool engine;
    // Expected after start-up (standalone: in client mode) and after shut-down.
    std::size_t alerts;
    // Reads true in the engine rows as well, even where the engine has logged in.
    bool standalone;
    int logins;          // SCLogin requests the server answered
    int clientConnects;
    int privileges;      // SCGetUserPrivileges requests
    int logouts;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

// Returns a copy of the earliest match, or nothing if there was none. The operation is checked
// along with the code, so that other kinds of requests are passed over.
std::optional<SimRequest> FirstRequest(SimulatedServer& server, int commandType)
{
    for (const SimRequest& request : server.Journal().Requests()) {
        if (request.operation == "ExecCommand" && request.commandType == commandType)
            return request;
    }
    return std::nullopt;
}

// Null when the request has no parameters or fewer than asked for. The pointer points into the
// request, which has to outlive it.
const SimValue* Slot(const SimRequest& request, std::size_t slot)
{
    if (!request.params || request.params->items.size() <= slot)
        return nullptr;
    return &request.params->items[slot];
}

/**
    A profile folder as $HOME with a ZelClient.cfg naming both peers, the peers themselves and the
    host stand-in that loads the plug-in.
*/
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Writing to a connection the peer has closed raises SIGPIPE, which by default ends the
        // process. Ignored, the write returns an error instead, and these tests do cut
        // connections.
        std::signal(SIGPIPE, SIG_IGN);
        // Comes first because the configuration file and both log folders lie below this home.
        home_.UseAsHome();
        // The test process's own logger, which the plug-in's must leave alone.
        VyLogger::GetInstance().SetName("model_tests");
        VyLogger::GetInstance().SetFolder(home_.Path() / "test-logs");
        local_.SetAnswer({41, kLocalUserId, L"ana", 1});
        // The engine's login: the password as sent (the journal keeps it masked), answered with the
        // server's usual login row.
        server_.SetScript(kLogin, [this](const SimRequest& request) {
            // Recorded before the refusal is decided, so the password of a refused login can be
            // checked too, as the EngineRefused row does.
            if (const SimValue* password = Slot(request, 3)) {
                // The script runs when a request comes in, while the test body may be reading the
                // list, so both sides take the lock.
                std::lock_guard<std::mutex> lock(mutex_);
                sentPasswords_.push_back(password->text);
            }
            if (refuseLogin_)
                return SimAnswer::Error(23, L"user not allowed");
            const SimValue* userId = Slot(request, 4);
            // Echoes the user id the client sent, so a client session gets 7 back. A login without
            // an integer in that slot is answered with 42.
            const int id = userId && userId->kind == SimValue::Kind::Int ? static_cast<int>(userId->number) : 42;
            return SimAnswer::Data(SimLoginRow{}.Elements(7001, id));
        });
    }

    // Call it after the peers have been started and before the plug-in starts up, since it writes
    // their current ports. The engine's name and password are written in client mode too;
    // EngineMode alone makes the difference.
    void WriteConfig(bool engine)
    {
        std::ostringstream text;
        text << "[HOST]\nHost=127.0.0.1\nPort=" << server_.Port() << "\nScheme=http\nLocalPort2=" << local_.Port()
             << "\nConnectTimeout=" << kConnectTimeout << "\nIOTimeout=" << kIOTimeout << "\n"
             << "[ZelENGINE]\nEngineMode=" << (engine ? "true" : "false") << "\nHost=127.0.0.1\nPort="
             << FreeLoopbackPort() << "\nUsername=motor\nPassword="
             << kEnginePassword << "\n";
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", text.str());
    }

    hs::InterfacePtr<IZelLoginData> LoginData(hs::TestHost& host)
    {
        return hs::InterfacePtr<IZelLoginData>(host->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
    }

    // Reads the plug-in's folder, not the test-logs folder of the process's own logger, so lines
    // written by the test cannot affect the checks.
    std::string Logs() const { return server_call_test::ReadLogs(home_.Path() / "zellogs"); }

    // Returns a copy taken under the lock, so the caller can look at it while further logins
    // arrive.
    std::vector<std::wstring> SentPasswords()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sentPasswords_;
    }

    TestTemporaryHome home_;
    SimulatedServer server_;
    SimLocalClientService local_;
    std::mutex mutex_;
    std::vector<std::wstring> sentPasswords_;
    // Read by the login script at each request, so a test can set it before or after the server
    // has started.
    std::atomic<bool> refuseLogin_{false};
};

class ZelMStartupShutdownScenario : public StartupTest, public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(ZelMStartupShutdownScenario, StartsAndStopsAsTheTableSays)
{
    const Scenario& s = GetParam();
    SimServerOptions options;
    // The server object is started in these rows as well, just without listening, so that its port
    // can be written into the configuration.
    options.listen = s.server != Server::Unreachable && s.server != Server::UnreachableThenUp;
    ASSERT_TRUE(server_.Start(options)) << server_.ErrorText();
    refuseLogin_ = s.server == Server::Refuses;
    if (s.server == Server::ChannelRefused)
        server_.FailClientConnect(1);
    if (s.local != Local::None) {
        // False for NotListening alone, which gives the service a port but nobody behind it.
        ASSERT_TRUE(local_.Start(s.local != Local::NotListening)) << local_.ErrorText();
    }
    if (s.local == Local::Fault)
        local_.SetMode(SimLocalClientService::Mode::Fault);
    if (s.local == Local::MalformedHttp)
        local_.SetMode(SimLocalClientService::Mode::MalformedHttp);
    if (s.local == Local::Silent)
        local_.SetMode(SimLocalClientService::Mode::Silent);
    WriteConfig(s.engine);

    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(kStartupPlugInFile));
    // The clock covers StartUp alone; loading the plug-in and setting up the peers are left out.
    const Clock::time_point start = Clock::now();
    host->StartUp();
    const auto startupTime = Clock::now() - start;

    if (s.server == Server::UnreachableThenUp) {
        // Lets the first attempts fail, so the connection below must come from a retry after
        // StartUp has returned, not from StartUp itself.
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(server_.Listen()) << server_.ErrorText();
        EXPECT_TRUE(WaitUntil([&] { return server_.Journal().CountForOperation("clientConnect") > 0; }, 20s))
            << "the channel logs in once the server is up";
    }
    // The login count below must still be 1 after this pause.
    if (s.server == Server::Refuses && s.engine)
        std::this_thread::sleep_for(1s); // time for retries that must not come

    EXPECT_EQ(host.GetJournal().Count("alert"), s.alerts);
    {
        // Released before the shut-down: the plug-in's code goes with it.
        hs::InterfacePtr<IZelLoginData> loginData = LoginData(host);
        ASSERT_TRUE(loginData);
        // Expected in each row, failed logins included: a start-up that ends standalone still
        // counts as finished.
        EXPECT_TRUE(loginData->GetInitialised());
        EXPECT_EQ(loginData->GetStandalone(), s.standalone);
    }
    EXPECT_EQ(server_.Journal().CountForCode(kLogin), s.logins);
    EXPECT_EQ(server_.Journal().CountForOperation("clientConnect"), s.clientConnects);
    EXPECT_EQ(server_.Journal().CountForCode(kPrivileges), s.privileges);
    // One call, whatever the outcome: a fault, a malformed answer or a time-out must not make the
    // client ask again.
    if (s.local != Local::None && s.local != Local::NotListening) {
        EXPECT_EQ(local_.Calls().size(), 1u);
    }
    if (s.local == Local::Silent) {
        // The silent service never answers: only the call's time-out ends the wait.
        EXPECT_LT(startupTime, kEventDeadline) << "the call's time-out ends the wait";
    }

    // A client logs in with the session's user id and no password. A missing slot and a slot that
    // holds no string both count as none.
    if (!s.engine && s.logins > 0) {
        const std::optional<SimRequest> login = FirstRequest(server_, kLogin);
        ASSERT_TRUE(login);
        const SimValue* userId = Slot(*login, 4);
        ASSERT_TRUE(userId);
        EXPECT_EQ(userId->number, kLocalUserId);
        const SimValue* password = Slot(*login, 3);
        EXPECT_TRUE(password == nullptr || password->kind != SimValue::Kind::String) << "no password";
        // Slot 0 tells the two kinds of login apart: 2 for a client, 4 for the engine.
        EXPECT_EQ(Slot(*login, 0)->number, 2);
    }
    if (s.privileges > 0) {
        const std::optional<SimRequest> privileges = FirstRequest(server_, kPrivileges);
        ASSERT_TRUE(privileges);
        EXPECT_EQ(Slot(*privileges, 0)->number, kLocalUserId);
        EXPECT_GE(server_.Journal().CountForCode(kPreferences), 1);
        // Waiting until the channel is idle keeps the shut-down below from racing a channel that
        // is still being set up.
        EXPECT_TRUE(server_.WaitForIdleReverseChannel(10s)) << "the channel serves";
    }
    // The engine's login carries its name and password from the configuration and locks the
    // database observer. The utils pointer ends with this block, before the shut-down, for the
    // same reason as the login data above.
    if (s.engine) {
        hs::InterfacePtr<IZelModelUtils> utils(host->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
        ASSERT_TRUE(utils);
        EXPECT_TRUE(utils->IsDBObserverLocked());
        const std::optional<SimRequest> login = FirstRequest(server_, kLogin);
        ASSERT_TRUE(login);
        EXPECT_EQ(Slot(*login, 0)->number, 4);
        EXPECT_EQ(Slot(*login, 2)->text, kEngineUser);
        ASSERT_FALSE(SentPasswords().empty());
        // Widens the password character by character, which is right as long as the constant stays
        // plain ASCII.
        EXPECT_EQ(SentPasswords().front(), std::wstring(kEnginePassword, kEnginePassword + std::strlen(kEnginePassword)));
    }

    host->ShutDown();
    // A logout is due just where a session was fully set up. In the ChannelRefused row the login
    // succeeded but the channel did not, and 0 is expected.
    EXPECT_EQ(server_.Journal().CountForCode(kLogout), s.logouts);
    if (s.clientConnects > 0) {
        // Polled, because the server may notice the closed connection a little after ShutDown
        // returns.
        EXPECT_TRUE(WaitUntil([&] { return !server_.HasReverseChannel(); }, 5s)) << "the channel is closed";
    }

    // Read after the shut-down so that the engine's stopping line is included.
    const std::string logs = Logs();
    EXPECT_EQ(logs.find(kEnginePassword), std::string::npos) << "the password is never logged";
    if (s.engine) {
        EXPECT_NE(logs.find("[INFO] Initializing Zel Engine\n"), std::string::npos) << logs;
        EXPECT_NE(logs.find("[INFO] Stopping Zel Engine\n"), std::string::npos) << logs;
        EXPECT_LT(logs.find("Initializing Zel Engine"), logs.find("Stopping Zel Engine"));
    } else {
        EXPECT_EQ(logs.find("Zel Engine"), std::string::npos) << logs;
    }
    // No local session is an ordinary way to start: it may leave the one warning checked further
    // down, but no error line.
    if (!s.engine && s.local != Local::Answers) {
        EXPECT_EQ(logs.find("[ERROR]"), std::string::npos) << "a missing session is silent: " << logs;
    }
    // The client reports its state once, for the host's status line: standalone with the service's
    // port and the reason, or the server and the session's user.
    const auto count = [&logs](const std::string& part) {
        std::size_t found = 0;
        // Steps on by one character after each hit and stops at npos, so a part that does not
        // occur counts 0.
        for (std::size_t at = logs.find(part); at != std::string::npos; at = logs.find(part, at + 1))
            ++found;
        return found;
    };
    const std::string server = "127.0.0.1:" + std::to_string(server_.Port());
    const std::string servicePort = std::to_string(local_.Port());
    // An engine reports neither state, although its standalone flag is set, so this case has to be
    // tested before the flag.
    if (s.engine) {
        EXPECT_EQ(count("] Standalone: ") + count("] Connected to "), 0u) << logs;
    } else if (!s.standalone) {
        EXPECT_EQ(count("[INFO] Connected to " + server + " as \""), 1u) << logs;
        EXPECT_EQ(count("(id " + std::to_string(kLocalUserId) + "), session from the local client service on port " +
                        servicePort + "\n"),
                  1u)
            << logs;
        EXPECT_EQ(count("] Standalone: "), 0u) << logs;
    } else {
        EXPECT_EQ(count("[WARN] Standalone: "), 1u) << logs;
        EXPECT_EQ(count("] Connected to "), 0u) << logs;
        // Expected only when the local service gave no session. In the rows where it answered, the
        // server was the cause, so the line must name another reason.
        const std::string noSession = "[WARN] Standalone: no session from the local client service on port " +
                                      servicePort + ": ";
        const std::size_t at = logs.find(noSession);
        if (s.local == Local::Answers) {
            EXPECT_EQ(at, std::string::npos) << logs;
        } else {
            ASSERT_NE(at, std::string::npos) << logs;
            // Looks at the character right after the prefix: a line break there would mean the
            // reason was left empty.
            EXPECT_NE(logs[at + noSession.size()], '\n') << "the reason follows: " << logs;
        }
    }
    // An engine's refused login shows up in the log alone; its row expects no alert, unlike the
    // client's ServerRefuses row.
    if (s.engine && s.server == Server::Refuses) {
        EXPECT_NE(logs.find("[ERROR] SCLogin error: ("), std::string::npos) << logs;
    }
    if (s.alerts > 0) {
        // Matches the first line only, in its untranslated form; the catalogue test below compares
        // a whole alert.
        EXPECT_TRUE(host.GetJournal().Contains("alert", "startup-modal \"Zel Server login error.\n"));
    }
}

// As an example, ChannelRefused reads: one alert, standalone, one login answered, one
// clientConnect, no privileges request and no logout. ServerUnreachable has 0 logins because the
// count is of requests the server answered. The name becomes part of the test's name, so it may
// hold letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, ZelMStartupShutdownScenario,
    ::testing::Values(
        //        name                   local                 server                    engine alerts standalone logins cc priv logout
        Scenario{"LocalNotListening", Local::NotListening, Server::Up, false, 0, true, 0, 0, 0, 0},
        Scenario{"LocalFault", Local::Fault, Server::Up, false, 0, true, 0, 0, 0, 0},
        Scenario{"LocalMalformedHttp", Local::MalformedHttp, Server::Up, false, 0, true, 0, 0, 0, 0},
        Scenario{"LocalSilent", Local::Silent, Server::Up, false, 0, true, 0, 0, 0, 0},
        Scenario{"ServerRefuses", Local::Answers, Server::Refuses, false, 1, true, 1, 0, 0, 0},
        Scenario{"ServerUnreachable", Local::Answers, Server::Unreachable, false, 1, true, 0, 0, 0, 0},
        Scenario{"ChannelRefused", Local::Answers, Server::ChannelRefused, false, 1, true, 1, 1, 0, 0},
        Scenario{"ClientSession", Local::Answers, Server::Up, false, 0, false, 1, 1, 1, 1},
        Scenario{"EngineSession", Local::None, Server::Up, true, 0, true, 1, 1, 0, 1},
        Scenario{"EngineRefused", Local::None, Server::Refuses, true, 0, true, 1, 0, 0, 0},
        Scenario{"EngineServerComesUp", Local::None, Server::UnreachableThenUp, true, 0, true, 1, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A client whose server went down after the session began shuts down without a question: the
// shut-down's calls to the server fail, and each failure is one log line, not an alert nobody can
// answer (the main window may be gone by then).
TEST_F(StartupTest, AShutDownWithTheServerDownRaisesNoAlert)
{
    ASSERT_TRUE(server_.Start()) << server_.ErrorText();
    ASSERT_TRUE(local_.Start()) << local_.ErrorText();
    WriteConfig(false);
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(kStartupPlugInFile));
    host->StartUp();
    ASSERT_EQ(server_.Journal().CountForCode(kLogin), 1);
    // The session has to be complete before the server goes away; otherwise this would test a
    // failed start-up instead.
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s)) << "the channel serves";
    server_.Stop();

    host->ShutDown();
    EXPECT_EQ(host.GetJournal().Count("alert"), 0u) << "no alert at the shut-down";
    // The unregistration's failure (the logout is not sent: the channel saw the server go).
    const std::string logs = Logs();
    // The doubled backslash looks for a backslash and an n in the log, since the line break of the
    // message is written escaped.
    EXPECT_NE(logs.find("[ERROR] SOAP connection failure\\n"), std::string::npos) << logs;
}

// The alert speaks the host's interface language through the plug-in's own catalogue.
TEST_F(StartupTest, LoginAlertIsTranslatedByThePlugInsCatalogue)
{
    // Works on a copy, so that the catalogue can lie in the resources folder beside the plug-in
    // file without touching the built one.
    const fs::path plugin = home_.Path() / "plug-ins" / "ZelModelPlugin.so";
    fs::create_directories(plugin.parent_path());
    fs::copy_file(kStartupPlugInFile, plugin);
    // The msgid must match the plug-in's own text character for character, line breaks included; a
    // catalogue lookup that finds no match leaves the text untranslated.
    CompileCatalogue("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgid \"Zel Server login error.\\nZel will not be available.\\n"
                     "Please close InDesign and try again.\"\n"
                     "msgstr \"Anmeldefehler am Zel-Server.\\nZel ist nicht verf\xC3\xBCgbar.\\n"
                     "Bitte InDesign schlie\xC3\x9F" "en und erneut versuchen.\"\n",
                     "little", plugin.parent_path() / "(ZelModelPlugin Resources)/de_DE/LC_MESSAGES/ZelClient.mo");
    ASSERT_TRUE(server_.Start()) << server_.ErrorText();
    refuseLogin_ = true;
    ASSERT_TRUE(local_.Start()) << local_.ErrorText();
    WriteConfig(false);

    hs::TestHost host;
    // Set before the plug-in is loaded and started, so the language is in place when the alert is
    // raised. It has to fit the de_DE folder of the catalogue above.
    host->GetSettings().languageId = 3;
    ASSERT_TRUE(host.LoadPlugIn(plugin));
    host->StartUp();
    const std::vector<std::string> alerts = host.GetJournal().Texts("alert");
    ASSERT_EQ(alerts.size(), 1u);
    // The literal is split before "en" because a hex escape takes in all hex digits that follow,
    // and the e would become part of the character.
    EXPECT_EQ(alerts[0], "startup-modal \"Anmeldefehler am Zel-Server.\nZel ist nicht verf\xC3\xBCgbar.\n"
                         "Bitte InDesign schlie\xC3\x9F" "en und erneut versuchen.\" (0, 1, 3)");
    host->ShutDown();
    // One event, one line: the alert's line breaks are written escaped.
    EXPECT_NE(Logs().find("[ERROR] Anmeldefehler am Zel-Server.\\nZel ist nicht verf\xC3\xBCgbar.\\n"), std::string::npos)
        << Logs();
}

} // namespace
