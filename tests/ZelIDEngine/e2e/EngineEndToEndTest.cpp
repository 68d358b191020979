// Engine mode end to end: a fresh simulated content server in this process and a fresh zelhost
// process running the built model plug-in headless, both on free loopback ports. Assertions on the
// server's event journal, the engine's log file in the profile, zelhost's journal and exit code.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "testing/LogFolderLines.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEventLog.h"
#include "testing/SimListenSocket.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimulatedServer.h"
#include "testing/SpawnProcess.h"
#include "WaitUntil.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kEngineUser = "engine";
constexpr const char* kEnginePassword = "e2e-engine-password";
constexpr const wchar_t* kEngineUserWide = L"engine";
constexpr const wchar_t* kEnginePasswordWide = L"e2e-engine-password";
constexpr int kLocalUserId = 7;
// Inside the CTest time-out of each case.
constexpr auto kDeadline = 20s;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The first line at or after `from` that contains `part`; npos when none.
std::size_t Find(const std::vector<std::string>& lines, const std::string& part, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (Contains(lines[i], part))
            return i;
    }
    return std::string::npos;
}

// A listening loopback socket on a free port: holds the port until closed.
bool HoldFreePort(SimListenSocket& socket)
{
    return socket.Bind("127.0.0.1", 0) && socket.Listen(4, [](int accepted) { ::close(accepted); });
}

/** zelhost with the model plug-in, headless, its profile as HOME; killed if still running at the end. */
class HostProcess
{
public:
    HostProcess(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& settings)
        : folder_(folder)
    {
        std::vector<std::string> environment = InheritedEnvironment({"HOME=", "ZELHOST_"});
        for (const auto& [name, value] : settings)
            environment.push_back(name + "=" + value);
        const std::string program = ZEL_HOST_PROGRAM;
        pid_ = SpawnProcess(program, {program, "--headless", "--plugin", ZEL_MODEL_PLUGIN_FILE}, environment, folder_).pid;
    }

    ~HostProcess()
    {
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { ::kill(pid_, signal); }

    // The exit code (128 + the signal's number when a signal ended it); none when the process did
    // not end in time.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout)
    {
        if (!exitCode_)
            exitCode_ = WaitForExit(pid_, timeout);
        return exitCode_;
    }

    std::string Stderr() const { return TestTemporaryHome::ReadFile(folder_ / "host.err"); }

private:
    fs::path folder_;
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

/**
    One case: the simulated server with its engine driver (scripts set by the case), a profile whose
    ZelClient.cfg turns engine mode on, and zelhost started by Start.
*/
class EngineEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        fs::create_directories(Profile());
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        ASSERT_TRUE(Events().SetFile(folder.Path() / "events.log"));
        driver.Install();
        ASSERT_TRUE(HoldFreePort(enginePort)) << enginePort.ErrorText();
        engine = enginePort.Port();
        enginePort.Close();
    }

    void TearDown() override
    {
        if (host && !host->WaitExit(0ms)) {
            host->Signal(SIGTERM);
            (void)host->WaitExit(kDeadline);
        }
        if (HasFailure()) {
            std::string report = "server events:\n";
            for (const std::string& line : Events().Lines())
                report += "  " + line + "\n";
            report += "engine log:\n";
            for (const std::string& line : EngineLog())
                report += "  " + line + "\n";
            report += "zelhost standard error:\n" + (host ? host->Stderr() : std::string());
            ADD_FAILURE() << report;
        }
        // No case of engine mode raises a host alert.
        for (const std::string& line : ReadFileLines(HostJournalFile()))
            EXPECT_NE(line.rfind("alert:", 0), 0u) << line;
        driver.Stop();
    }

    fs::path Profile() const { return folder.Path() / "profile"; }
    fs::path HostJournalFile() const { return folder.Path() / "host.journal"; }
    fs::path HoldFile() const { return folder.Path() / "hold-idle"; }
    SimEventLog& Events() { return server.Journal().Events(); }

    void Start(const std::string& password = kEnginePassword) { StartHost(password, true); }

    // The interactive plug-in's form: the session comes from the simulated local client service.
    void StartClient()
    {
        local.SetAnswer({41, kLocalUserId, L"ana", 1});
        ASSERT_TRUE(local.Start()) << local.ErrorText();
        StartHost({}, false);
    }

    void StartHost(const std::string& password, bool engineMode)
    {
        if (engineMode)
            SimEngineDemo::RequireCredentials(server, kEngineUserWide, kEnginePasswordWide);
        std::ostringstream text;
        text << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\nConnectTimeout=5\nIOTimeout=10\n";
        if (!engineMode)
            text << "LocalPort2=" << local.Port() << "\n";
        text << "[ZelENGINE]\nEngineMode=" << (engineMode ? "true" : "false") << "\nHost=127.0.0.1\nPort=" << engine
             << "\nUsername=" << kEngineUser << "\nPassword=" << password << "\n";
        const fs::path config = Profile() / "ZelClient.cfg";
        TestTemporaryHome::WriteFile(config, text.str());
        ::chmod(config.c_str(), 0600);
        host.emplace(folder.Path(), std::vector<std::pair<std::string, std::string>>{
                                        {"HOME", Profile().string()},
                                        {"ZELHOST_JOURNAL", HostJournalFile().string()},
                                        {"ZELHOST_TEST_HOLD_IDLE", HoldFile().string()}});
        ASSERT_TRUE(host->Started());
    }

    void HoldIdle() { TestTemporaryHome::WriteFile(HoldFile(), "hold\n"); }
    void ReleaseIdle() { fs::remove(HoldFile()); }

    // The engine's log: the model plug-in's log files in the profile, oldest first.
    std::vector<std::string> EngineLog() const { return ReadLogFolderLines(Profile() / "zellogs"); }

    bool WaitForLog(const std::string& part, std::chrono::milliseconds timeout = kDeadline) const
    {
        return WaitUntil([&] { return Find(EngineLog(), part) != std::string::npos; }, timeout);
    }

    bool WaitForEvent(const std::string& part, std::chrono::milliseconds timeout = kDeadline)
    {
        return Events().WaitForText(part, timeout);
    }

    std::vector<std::string> RequestLines()
    {
        std::vector<std::string> requests;
        for (const std::string& line : Events().Lines()) {
            if (line.rfind("request ", 0) == 0)
                requests.push_back(line);
        }
        return requests;
    }

    // SIGTERM and the exit code (none when zelhost did not end within the deadline).
    std::optional<int> Terminate()
    {
        host->Signal(SIGTERM);
        return host->WaitExit(kDeadline);
    }

    std::string Registration(int id) const
    {
        return "engine-registered id=" + std::to_string(id) + " kind=0 host=\"127.0.0.1\" port=" +
               std::to_string(engine);
    }

    TestTemporaryHome folder;
    SimLocalClientService local;
    SimulatedServer server;
    SimEngineDriver driver{server, server.Journal().Events()};
    SimListenSocket enginePort;
    int engine = 0;
    std::optional<HostProcess> host;
};

TEST_F(EngineEndToEnd, LogsInAsTheEngineAndRegistersItsListener)
{
    Start();
    ASSERT_TRUE(WaitForEvent(Registration(1)));
    ASSERT_TRUE(WaitForLog("Registered engine id: 1"));

    const std::vector<std::string> events = Events().Lines();
    const std::size_t login = Find(events, "request 1 ExecCommand 58 SCLogin [4, ");
    ASSERT_NE(login, std::string::npos);
    EXPECT_TRUE(Contains(events[login], ", \"engine\", \"********\""));
    EXPECT_NE(Find(events, "login user=\"engine\" credentials=accepted"), std::string::npos);
    const std::size_t preferences = Find(events, "ExecCommand 55 SCGetPreferences", login);
    const std::size_t channel = Find(events, " clientConnect", preferences);
    const std::size_t registration =
        Find(events, "ExecCommand 102 SCRegisterEngine [0, \"127.0.0.1\", " + std::to_string(engine) + ",", login);
    EXPECT_NE(preferences, std::string::npos);
    EXPECT_NE(channel, std::string::npos);
    EXPECT_NE(registration, std::string::npos);
    for (const std::string& line : events)
        EXPECT_FALSE(Contains(line, kEnginePassword)) << line;
    EXPECT_NE(Find(EngineLog(), "[INFO] Listen on 127.0.0.1:" + std::to_string(engine)), std::string::npos);

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, AnUnknownCodeIsAnsweredAtOnceAndAnUnknownElementWithTheNoMethodFault)
{
    driver.SetScript({SimEngineRequest::Command(SimEngineDemo::kUnknownCode),
                      SimEngineRequest::Element("ide:NoSuchOperation")});
    // Held commands would wait in the queue; an unknown code never gets there.
    HoldIdle();
    Start();

    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));
    std::vector<SimEngineAnswer> answers = driver.Answers();
    std::sort(answers.begin(), answers.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_FALSE(answers[0].fault);
    EXPECT_FALSE(answers[0].hasData && answers[0].dataItems.has_value());
    EXPECT_LT(answers[0].answered - answers[0].sent, 5s);
    EXPECT_TRUE(answers[1].fault);
    EXPECT_NE(answers[1].status, 0);
    EXPECT_TRUE(Contains(answers[1].faultText, "NoSuchOperation")) << answers[1].faultText;
    EXPECT_TRUE(Contains(answers[1].faultText, "not implemented")) << answers[1].faultText;
    ReleaseIdle();

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, TwoConcurrentRequestsAreAnsweredEachWithItsOwnResultInQueueOrder)
{
    driver.SetScript({SimEngineRequest::Concurrent(101), SimEngineRequest::Concurrent(236, 300ms)});
    HoldIdle();
    Start();

    ASSERT_TRUE(WaitForEvent("engine-request 2 code=236"));
    // Both are queued behind the held idle task: neither is answered.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(driver.Answers().empty());
    ReleaseIdle();

    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));
    std::vector<SimEngineAnswer> answers = driver.Answers();
    std::sort(answers.begin(), answers.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (const SimEngineAnswer& answer : answers) {
        SCOPED_TRACE(answer.commandType);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.responseCommandType, answer.commandType);
        EXPECT_EQ(answer.runStatus, 3);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->first, 36);
        EXPECT_NE(answer.error->second.find(L"not available"), std::wstring::npos);
    }
    // Executed in the order they were queued.
    const std::vector<std::string> log = EngineLog();
    const std::size_t first = Find(log, "Engine command 101");
    const std::size_t second = Find(log, "Engine command 236");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, ADroppedReverseChannelLeadsToANewLoginAndRegistration)
{
    Start();
    ASSERT_TRUE(WaitForEvent(Registration(1)));
    ASSERT_TRUE(server.WaitForIdleReverseChannel(kDeadline));
    // The first new login cannot announce its channel, so the one that succeeds waits the back-off.
    server.FailClientConnect(1);
    ASSERT_TRUE(server.CloseReverseChannel());

    ASSERT_TRUE(WaitForEvent(Registration(2)));
    ASSERT_TRUE(WaitForLog("Registered engine id: 2"));
    std::vector<SimRequest> logins;
    for (const SimRequest& request : server.Journal().Requests()) {
        if (request.operation == "ExecCommand" && request.commandType == 58)
            logins.push_back(request);
    }
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_GE(logins[2].start - logins[1].end, 80ms);
    EXPECT_EQ(server.Journal().CountForCode(102), 2);

    EXPECT_EQ(Terminate(), 0);
    EXPECT_TRUE(WaitForEvent("ExecCommand 103 SCUnregisterEngine [2]", 1s));
    EXPECT_EQ(server.Journal().CountForCode(103), 1);
}

TEST_F(EngineEndToEnd, ABusyPortEndsTheHostWithCode3AndServesNothing)
{
    SimListenSocket busy;
    ASSERT_TRUE(HoldFreePort(busy)) << busy.ErrorText();
    engine = busy.Port();
    Start();

    EXPECT_EQ(host->WaitExit(kDeadline), 3);
    const std::vector<std::string> log = EngineLog();
    const std::size_t starting = Find(log, "[INFO] Starting Engine");
    ASSERT_NE(starting, std::string::npos);
    const std::size_t bindError = Find(log, "[ERROR]", starting);
    EXPECT_NE(bindError, std::string::npos);
    EXPECT_NE(Find(log, "[INFO] Stop Engine", starting), std::string::npos);
    EXPECT_EQ(Find(log, "Listen on"), std::string::npos);
    EXPECT_TRUE(Contains(host->Stderr(), "the engine cannot listen on 127.0.0.1:" + std::to_string(busy.Port())))
        << host->Stderr();
    EXPECT_TRUE(driver.Answers().empty());
}

TEST_F(EngineEndToEnd, ARefusedLoginEndsTheHostWithCode4)
{
    Start("not-the-password");

    EXPECT_EQ(host->WaitExit(kDeadline), 4);
    EXPECT_NE(Find(Events().Lines(), "login user=\"engine\" credentials=refused"), std::string::npos);
    EXPECT_EQ(server.Journal().CountForCode(102), 0);
    EXPECT_TRUE(Contains(host->Stderr(), "refused")) << host->Stderr();
}

TEST_F(EngineEndToEnd, SigtermWithACommandInFlightAnswersItThenUnregistersAndLogsOut)
{
    driver.SetScript({SimEngineRequest::Command(202)});
    HoldIdle();
    Start();
    ASSERT_TRUE(WaitForEvent("engine-request 1 code=202"));
    ASSERT_TRUE(WaitForLog("New connection"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(driver.Answers().empty());

    const Clock::time_point signalled = Clock::now();
    EXPECT_EQ(Terminate(), 0);
    EXPECT_LT(Clock::now() - signalled, kDeadline);

    ASSERT_TRUE(driver.WaitForAnswers(1, 5s));
    const SimEngineAnswer answer = driver.Answers().front();
    EXPECT_EQ(answer.status, 0);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->first, 36);
    EXPECT_EQ(answer.error->second, L"Engine stopping");

    const std::vector<std::string> requests = RequestLines();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(Find(requests, "ExecCommand 103 SCUnregisterEngine [1]"), std::string::npos);
    EXPECT_TRUE(Contains(requests.back(), "ExecCommand 59 SCLogout")) << requests.back();
    EXPECT_LT(Find(requests, "SCUnregisterEngine"), Find(requests, "SCLogout"));
}

/** A server that stops answering: one that stays silent, one that sends a byte now and then. */
class EngineEndToEndStalledServer : public EngineEndToEnd, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EngineEndToEndStalledServer, SigtermEndsTheHostWithinSecondsAfterTryingToUnregister)
{
    Start();
    ASSERT_TRUE(WaitForEvent(Registration(1)));
    ASSERT_TRUE(WaitForLog("Registered engine id: 1"));
    SimAnswer stalled = SimAnswer::Data({SimValue::Int(1)});
    if (GetParam())
        stalled.trickle = 1s;
    else
        stalled.delay = 120s;
    // A silent answer reaches the journal only once it is sent: the script notes the request itself.
    std::atomic<int> unregistrations{0};
    server.SetScript(103, [&unregistrations, stalled](const SimRequest&) {
        ++unregistrations;
        return stalled;
    });
    server.SetAnswer(59, stalled);

    const Clock::time_point signalled = Clock::now();
    EXPECT_TRUE(Terminate().has_value()) << "zelhost ended";
    EXPECT_LT(Clock::now() - signalled, 15s) << "each shut-down call is cut short, whatever the server does";
    EXPECT_EQ(unregistrations.load(), 1) << "the unregistration was tried";
}

INSTANTIATE_TEST_SUITE_P(Servers, EngineEndToEndStalledServer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Trickling" : "Silent");
                         });

TEST_F(EngineEndToEnd, AClientEngineServesOverItsOwnConnectionAndRegistersAnewAfterARelogin)
{
    driver.SetScript({SimEngineRequest::Command(101)});
    StartClient();

    ASSERT_TRUE(WaitForEvent("engine-registered id=1 kind=1"));
    ASSERT_TRUE(driver.WaitForAnswers(1, kDeadline));
    const SimEngineAnswer first = driver.Answers().front();
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.responseCommandType, 101);
    EXPECT_EQ(first.runStatus, 3);
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->first, 36);
    EXPECT_TRUE(WaitForLog("Registered client engine"));
    const std::vector<std::string> events = Events().Lines();
    const std::size_t registration = Find(events, "ExecCommand 102 SCRegisterEngine [1");
    ASSERT_NE(registration, std::string::npos);
    // The registration came on a connection of its own, not on the login's or the channel's.
    const std::string connection = events[registration].substr(8, events[registration].find(' ', 8) - 8);
    EXPECT_EQ(Find(events, "request " + connection + " ExecCommand 58"), std::string::npos);
    EXPECT_EQ(Find(events, "request " + connection + " clientConnect"), std::string::npos);

    // The server ends the client engine's connection and the channel: the client logs in again and
    // registers on a new connection, where the next request is served.
    ASSERT_TRUE(server.WaitForIdleReverseChannel(kDeadline));
    driver.CloseClientConnection();
    ASSERT_TRUE(server.CloseReverseChannel());
    ASSERT_TRUE(WaitForEvent("engine-registered id=2 kind=1"));
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));
    EXPECT_EQ(driver.Answers().back().responseCommandType, 101);
    EXPECT_GE(server.Journal().CountForCode(58), 2);

    EXPECT_EQ(Terminate(), 0);
    EXPECT_TRUE(WaitForLog("Unregistered engine", 1s));
    EXPECT_NE(Find(RequestLines(), "ExecCommand 103 SCUnregisterEngine"), std::string::npos);
}

} // namespace
