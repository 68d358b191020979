// Engine mode end to end: a fresh simulated content server in this process and a fresh zelhost
// process running the built model plug-in headless, both on free loopback ports. Assertions on the
// server's event journal, the engine's log file in the profile, zelhost's journal and exit code;
// for the page commands also on the server's document store and the versions checked into it.

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"
#include "testing/LogFolderLines.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEventLog.h"
#include "testing/SimListenSocket.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimLoginRow.h"
#include "testing/SimulatedServer.h"
#include "testing/SpawnProcess.h"
#include "CommandOutput.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimEditorPageDocument.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"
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

// A listening loopback socket on a free port: holds the port until closed. The port is taken below
// the kernel's range for outgoing connections (32768 on): zelhost binds it once the case closes the
// socket, and a port of that range could meanwhile go to another test's outgoing connection.
bool HoldFreePort(SimListenSocket& socket)
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> ports(20000, 32000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (socket.Bind("127.0.0.1", ports(random)))
            return socket.Listen(4, [](int accepted) { ::close(accepted); });
        socket.Close();
    }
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
    pid_t Pid() const { return pid_; }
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
    ZelClient.cfg turns engine mode on, and zelhost started by Start. The page commands' cases add
    the server's document store (LoadStore).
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
        text << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\nConnectTimeout=5\nIOTimeout=" << ioTimeoutSeconds << "\n";
        if (!engineMode)
            text << "LocalPort2=" << local.Port() << "\n";
        text << "[ZelENGINE]\nEngineMode=" << (engineMode ? "true" : "false") << "\nHost=127.0.0.1\nPort=" << engine
             << "\nUsername=" << kEngineUser << "\nPassword=" << password << "\n";
        const fs::path config = Profile() / "ZelClient.cfg";
        TestTemporaryHome::WriteFile(config, text.str());
        ::chmod(config.c_str(), 0600);
        std::vector<std::pair<std::string, std::string>> environment = {
            {"HOME", Profile().string()},
            {"ZELHOST_JOURNAL", HostJournalFile().string()},
            {"ZELHOST_TEST_HOLD_IDLE", HoldFile().string()}};
        environment.insert(environment.end(), hostEnvironment.begin(), hostEnvironment.end());
        host.emplace(folder.Path(), environment);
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

    // The page commands' cases: the document store built from the data set in this process (a
    // host that keeps the model's records, which also reads the stored versions back), answering
    // the server's document commands.
    void LoadStore(const std::string& json)
    {
        storeHost.emplace();
        ASSERT_TRUE(storeHost->IsLoaded());
        store = std::make_unique<SimDocStore>(folder.Path() / "store");
        SimDocStoreDataSet dataSet;
        ASSERT_TRUE(dataSet.Load(json, *store)) << dataSet.ErrorText();
        store->Attach(server);
    }

    // Sends the one request, waits for its answer.
    std::optional<SimEngineAnswer> RunOne(SimEngineRequest request)
    {
        driver.SetScript({std::move(request)});
        Start();
        if (!driver.WaitForAnswers(1, kDeadline))
            return std::nullopt;
        return driver.Answers().front();
    }

    std::string Listing(int documentId, int version)
    {
        const fs::path file = folder.Path() / ("stored-" + std::to_string(documentId) + ".indd");
        if (!store->WriteVersion(documentId, version, file))
            return "no version " + std::to_string(version);
        SimDocListing listing;
        return listing.List(file) ? listing.Text() : listing.ErrorText();
    }

    // The journal's request lines of the command code, in order.
    std::vector<std::string> RequestsFor(int code)
    {
        std::vector<std::string> found;
        for (const std::string& line : RequestLines()) {
            if (Contains(line, " ExecCommand " + std::to_string(code) + " "))
                found.push_back(line);
        }
        return found;
    }

    // New documents' files and side files left in a "Temp" folder of the profile's local repository
    // (the registered document is saved in its page folder under the same name: not counted).
    std::vector<std::string> NewDocumentFilesLeftInTemp() const
    {
        std::vector<std::string> left;
        std::error_code error;
        for (fs::recursive_directory_iterator it(Profile() / "Zel-LOCAL", error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            const bool inTemp = it->path().parent_path().filename() == "Temp";
            if (inTemp && (name.rfind("newdoc-", 0) == 0 || it->path().extension() == ".vyal"))
                left.push_back(it->path().string());
        }
        return left;
    }

    bool HasTempFolder() const
    {
        std::error_code error;
        for (fs::recursive_directory_iterator it(Profile() / "Zel-LOCAL", error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_directory() && it->path().filename() == "Temp")
                return true;
        }
        return false;
    }

    TestTemporaryHome folder;
    // Before the server, which asks the store from its threads until it stops.
    std::optional<SimDocStoreHost> storeHost;
    std::unique_ptr<SimDocStore> store;
    SimLocalClientService local;
    SimulatedServer server;
    SimEngineDriver driver{server, server.Journal().Events()};
    SimListenSocket enginePort;
    int engine = 0;
    std::optional<HostProcess> host;
    // Further environment of zelhost, set before Start.
    std::vector<std::pair<std::string, std::string>> hostEnvironment;
    // HOST.IOTimeout of the engine's profile.
    int ioTimeoutSeconds = 10;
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
        // Without parameters: 101 has nothing to fetch, 236 no editor document.
        EXPECT_EQ(answer.error->second, answer.commandType == 101
                                            ? L"no page, document or third-set id to fetch documents for"
                                            : L"Invalid editor document");
    }
    // Executed in the order they were queued.
    const std::vector<std::string> log = EngineLog();
    const std::size_t first = Find(log, "what(): no page, document or third-set id");
    const std::size_t second = Find(log, "what(): Invalid editor document");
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

/**
    A server that accepts connections and then says nothing: a call over plain HTTP waits for its
    answer, one over HTTPS for the server's part of the handshake. With `closeFirst` the first
    connection is closed at once (the first login fails, and the reverse channel's re-login is the
    call that waits).
*/
class SilentServer
{
public:
    explicit SilentServer(bool closeFirst)
    {
        started_ = socket_.Bind("127.0.0.1", 0) && socket_.Listen(16, [this, closeFirst](int accepted) {
            const std::lock_guard lock(mutex_);
            if (closeFirst && !closedFirst_) {
                closedFirst_ = true;
                ::close(accepted);
                return;
            }
            accepted_.push_back(accepted);
        });
    }

    ~SilentServer()
    {
        socket_.Close();
        for (const int accepted : accepted_)
            ::close(accepted);
    }

    bool Started() const { return started_; }
    int Port() const { return socket_.Port(); }

    // Whether a connection was accepted and bytes of a request or a handshake wait unread on it.
    bool RequestWaiting()
    {
        const std::lock_guard lock(mutex_);
        for (const int accepted : accepted_) {
            int waiting = 0;
            if (::ioctl(accepted, FIONREAD, &waiting) == 0 && waiting > 0)
                return true;
        }
        return false;
    }

private:
    SimListenSocket socket_;
    bool started_ = false;
    std::mutex mutex_;
    bool closedFirst_ = false;
    std::vector<int> accepted_;
};

struct SilentServerCase
{
    const char* scheme;
    bool engineMode;
    // The first login fails at once: the stop comes while the reverse channel logs in again.
    bool relogin;
};

/** SIGTERM while the login (at start-up, or the reverse channel's re-login) waits for a silent
    server: zelhost ends whatever the scheme, although each step of the call would wait ten minutes
    (longer than the test waits). */
class StopDuringASilentLogin : public ::testing::TestWithParam<SilentServerCase>
{
};

TEST_P(StopDuringASilentLogin, EndsTheHost)
{
    std::signal(SIGPIPE, SIG_IGN);
    const SilentServerCase& row = GetParam();
    TestTemporaryHome folder;
    const fs::path profile = folder.Path() / "profile";
    fs::create_directories(profile);
    SilentServer silent(row.relogin);
    ASSERT_TRUE(silent.Started());
    SimLocalClientService local;
    local.SetAnswer({41, kLocalUserId, L"ana", 1});
    ASSERT_TRUE(local.Start()) << local.ErrorText();
    SimListenSocket enginePort;
    ASSERT_TRUE(HoldFreePort(enginePort)) << enginePort.ErrorText();
    const int engine = enginePort.Port();
    enginePort.Close();

    std::ostringstream text;
    text << "[HOST]\nHost=127.0.0.1\nPort=" << silent.Port() << "\nScheme=" << row.scheme
         << "\nConnectTimeout=600\nIOTimeout=600\nCallTimeout=0\nLocalPort2=" << local.Port()
         << "\n[ZelENGINE]\nEngineMode=" << (row.engineMode ? "true" : "false") << "\nHost=127.0.0.1\nPort=" << engine
         << "\nUsername=" << kEngineUser << "\nPassword=" << kEnginePassword << "\n";
    const fs::path config = profile / "ZelClient.cfg";
    TestTemporaryHome::WriteFile(config, text.str());
    ::chmod(config.c_str(), 0600);
    HostProcess host(folder.Path(), {{"HOME", profile.string()},
                                     {"ZELHOST_JOURNAL", (folder.Path() / "host.journal").string()}});
    ASSERT_TRUE(host.Started());

    ASSERT_TRUE(WaitUntil([&] { return silent.RequestWaiting(); }, kDeadline)) << "the login reached the server";
    const Clock::time_point signalled = Clock::now();
    host.Signal(SIGTERM);
    const std::optional<int> exitCode = host.WaitExit(kEventDeadline);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
    std::cout << row.scheme << (row.engineMode ? ", engine mode" : ", client mode") << (row.relogin ? ", re-login" : "")
              << ": ended " << took.count()
              << " ms after SIGTERM, exit code " << exitCode.value_or(-1) << "\n";
    ASSERT_TRUE(exitCode.has_value()) << "zelhost ended before the steps' time-outs\n" << host.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Schemes, StopDuringASilentLogin,
                         ::testing::Values(SilentServerCase{"http", true, false}, SilentServerCase{"https", true, false},
                                           SilentServerCase{"auto", true, false}, SilentServerCase{"http", true, true},
                                           SilentServerCase{"https", true, true}, SilentServerCase{"http", false, false},
                                           SilentServerCase{"https", false, false}, SilentServerCase{"auto", false, false}),
                         [](const ::testing::TestParamInfo<SilentServerCase>& info) {
                             return std::string(info.param.scheme) + (info.param.engineMode ? "Engine" : "Client") +
                                    (info.param.relogin ? "Relogin" : "Login");
                         });

TEST_F(EngineEndToEnd, AClientEngineServesOverItsOwnConnectionAndRegistersAnewAfterARelogin)
{
    driver.SetScript({SimEngineRequest::Command(272)});
    StartClient();

    ASSERT_TRUE(WaitForEvent("engine-registered id=1 kind=1"));
    ASSERT_TRUE(driver.WaitForAnswers(1, kDeadline));
    const SimEngineAnswer first = driver.Answers().front();
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.responseCommandType, 272);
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
    EXPECT_EQ(driver.Answers().back().responseCommandType, 272);
    EXPECT_GE(server.Journal().CountForCode(58), 2);

    EXPECT_EQ(Terminate(), 0);
    EXPECT_TRUE(WaitForLog("Unregistered engine", 1s));
    EXPECT_NE(Find(RequestLines(), "ExecCommand 103 SCUnregisterEngine"), std::string::npos);
}

// A page row of 202 and 208: page id, template document, number, tag replacements, adverts, apply
// the template, place the adverts, then the advert grid (4 rows, 4 columns, 5 mm gutters).
SimValue PageRowOf(int pageId, int templateId, int number, std::vector<SimValue> tags = {},
                   std::vector<SimValue> adverts = {})
{
    const bool place = !adverts.empty();
    return SimValue::Array({SimValue::Int(pageId), SimValue::Int(templateId), SimValue::Int(number),
                            SimValue::Array(std::move(tags)), SimValue::Array(std::move(adverts)), SimValue::Bool(true),
                            SimValue::Bool(place), SimValue::Int(4), SimValue::Int(4), SimValue::Int(5000),
                            SimValue::Int(5000)});
}

SimValue TagOf(const std::wstring& tag, const std::wstring& text)
{
    return SimValue::Array({SimValue::String(tag), SimValue::String(text)});
}

// Lines of one page's block in a listing: its "page N ..." line and its frame lines.
std::vector<std::string> PageBlock(const std::string& listing, int number)
{
    std::vector<std::string> block;
    std::istringstream lines(listing);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("page ", 0) == 0)
            inside = line.rfind("page " + std::to_string(number) + " ", 0) == 0;
        if (inside)
            block.push_back(line);
    }
    return block;
}

// The frame line of the block holding every part; empty when none.
std::string FrameWith(const std::vector<std::string>& block, const std::vector<std::string>& parts)
{
    for (const std::string& line : block) {
        if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) { return Contains(line, part); }))
            return line;
    }
    return {};
}

int BoxOf(const std::string& frameLine)
{
    const std::size_t at = frameLine.find("box=");
    return at == std::string::npos ? -1 : std::atoi(frameLine.c_str() + at + 4);
}

constexpr int kStoreRegister = 52;
constexpr int kStorePut = 180;
constexpr int kStoreUndo = 253;

TEST_F(EngineEndToEnd, CreatePagesMakesANewDocumentFromALeftRightTemplateWithThePagesSent)
{
    LoadStore(R"({"documents": [
      {"id": 2101, "file": "plantilla-2101.indd", "pages": [
        {"id": 2111, "frames": [{"bounds": [36, 36, 400, 90], "text": "Seccion [SECCION]", "replaceTags": true}]},
        {"id": 2112, "frames": [{"bounds": [36, 36, 400, 90], "text": "Pie"}]}]}]})");
    const SimValue rows = SimValue::Array({PageRowOf(3101, 2101, 1, {TagOf(L"[SECCION]", L"Deportes")}),
                                           PageRowOf(3102, 2101, 2)});
    const std::optional<SimEngineAnswer> answer =
        RunOne(SimEngineRequest::Command(202, {SimValue::Int(0), rows, SimValue::Array({SimValue::Int(9001)}),
                                            SimValue::Int(4101), SimValue::Int(12), SimValue::Int(0), SimValue::Int(0),
                                            SimValue::Bool(false)}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(answer->runStatus, 3);
    EXPECT_FALSE(answer->error) << Utf16ToUtf8(answer->error->second);

    const std::vector<std::string> registrations = RequestsFor(kStoreRegister);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_TRUE(Contains(registrations[0], "[[3101, ")) << registrations[0];
    EXPECT_TRUE(Contains(registrations[0], "], [3102, ")) << registrations[0];
    const std::vector<std::string> puts = RequestsFor(kStorePut);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_TRUE(Contains(puts[0], "file(\"newdoc-1.indd\"")) << puts[0];
    const std::optional<SimStoredDocument> stored = store->Document(2102);
    ASSERT_TRUE(stored) << "the registered document";
    EXPECT_EQ(stored->version, 1);
    EXPECT_FALSE(stored->checkedOut);

    const std::string listing = Listing(2102, 1);
    EXPECT_EQ(PageBlock(listing, 1).front(), "page 1 id=3101 side=2 order=1") << listing;
    EXPECT_EQ(PageBlock(listing, 2).front(), "page 2 id=3102 side=3 order=2") << listing;
    EXPECT_TRUE(PageBlock(listing, 3).empty()) << listing;
    EXPECT_NE(FrameWith(PageBlock(listing, 1), {"tags=1", "text=\"Seccion Deportes\""}), "") << listing;
    EXPECT_TRUE(HasTempFolder()) << "the new document was made in Temp";
    EXPECT_EQ(NewDocumentFilesLeftInTemp(), std::vector<std::string>{});

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, CreatePagesWithATemplateWithoutAFittingPageFailsAndGivesTheFetchBack)
{
    LoadStore(R"({"documents": [
      {"id": 2201, "file": "pagina-2201.indd", "pages": [{"id": 3201}, {"id": 3202}]},
      {"id": 2103, "file": "plantilla-2103.indd", "pages": [{"id": 2131}]}]})");
    // Page 4 is a left-hand page; the template has a right-hand page only.
    const std::optional<SimEngineAnswer> answer = RunOne(SimEngineRequest::Command(
        202, {SimValue::Int(2201), SimValue::Array({PageRowOf(3203, 2103, 4)}), SimValue::Array({SimValue::Int(9001)}),
              SimValue::Int(0), SimValue::Int(0), SimValue::Int(0), SimValue::Int(0), SimValue::Bool(false)}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->first, 36);
    EXPECT_EQ(answer->error->second, L"template page not found");
    EXPECT_EQ(answer->info.size(), 1u);

    const std::vector<std::string> requests = RequestLines();
    const std::size_t fetch = Find(requests, "ExecCommand 172 [-, [2201]");
    ASSERT_NE(fetch, std::string::npos) << "the target document was fetched";
    EXPECT_NE(Find(requests, "ExecCommand " + std::to_string(kStoreUndo) + " ", fetch), std::string::npos)
        << "and its fetch undone";
    EXPECT_EQ(RequestsFor(kStorePut).size(), 0u);
    EXPECT_FALSE(store->Document(2201)->checkedOut);
    EXPECT_EQ(store->Document(2201)->version, 1);
    const std::vector<std::string> journal = ReadFileLines(HostJournalFile());
    EXPECT_NE(Find(journal, "document: close \"plantilla-2103.indd\""), std::string::npos) << "the template closed";
    EXPECT_NE(Find(journal, "document: close \"pagina-2201.indd\""), std::string::npos);

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, ApplyPagesReplacesTagsTemplateFramesAndAdvertsAndSortsPageBFirst)
{
    LoadStore(R"({"documents": [
      {"id": 2102, "file": "plantilla-2102.indd", "pages": [{"id": 2121, "frames": [
        {"bounds": [36, 36, 500, 100], "text": "Cabecera nueva", "template": true, "boxId": 21},
        {"bounds": [36, 300, 500, 360], "text": "No copiar", "boxId": 22}]}]},
      {"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [
          {"bounds": [36, 36, 500, 100], "text": "Cabecera vieja", "template": true, "boxId": 31},
          {"bounds": [36, 120, 500, 180], "text": "Hoy es [DIA]", "replaceTags": true, "boxId": 32},
          {"bounds": [36, 200, 500, 260], "text": "Sin cambio [DIA]", "boxId": 33},
          {"bounds": [36, 500, 200, 600], "advert": 501, "virtualPath": 55, "boxId": 34}]},
        {"id": 3202, "frames": [{"bounds": [36, 120, 500, 180], "text": "Pie [DIA]", "replaceTags": true, "boxId": 41}]}]}],
      "virtualPaths": [{"id": 55, "name": "anuncio-501.png", "colour": "red"},
                       {"id": 56, "name": "anuncio-502.png", "colour": "blue"}]})");
    const SimValue advert = SimValue::Array({SimValue::Int(502), SimValue::Int(0), SimValue::Int(3), SimValue::Int(2),
                                             SimValue::Int(1), SimValue::String(L"REG-502"), SimValue::Int(56)});
    const SimValue rows = SimValue::Array({PageRowOf(3201, 2102, 1, {TagOf(L"[DIA]", L"Lunes")}, {advert}),
                                           PageRowOf(3202, 2102, 2, {TagOf(L"[DIA]", L"Martes")})});
    // Pages A 3201 and B 3202 both among the rows: B takes order 0.
    const std::optional<SimEngineAnswer> answer = RunOne(SimEngineRequest::Command(
        208, {rows, SimValue::Array({SimValue::Int(9001)}), SimValue::Int(3201), SimValue::Int(3202)}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    EXPECT_FALSE(answer->error) << Utf16ToUtf8(answer->error->second);

    const std::optional<SimStoredDocument> stored = store->Document(2201);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->version, 2);
    ASSERT_EQ(stored->puts.size(), 1u);
    std::map<int, std::vector<int>> flags;
    for (const SimValue& row : stored->puts[0].syncPages) {
        std::vector<int>& pageFlags = flags[static_cast<int>(row.items.at(0).number)];
        for (std::size_t i = 1; i < 4; ++i)
            pageFlags.push_back(static_cast<int>(row.items.at(i).number));
    }
    EXPECT_EQ(flags, (std::map<int, std::vector<int>>{{3201, {1, 1, 1}}, {3202, {1, 1, 0}}}))
        << "template applied, order set, adverts placed";

    const std::string listing = Listing(2201, 2);
    const std::vector<std::string> pageB = PageBlock(listing, 1);
    const std::vector<std::string> pageA = PageBlock(listing, 2);
    ASSERT_FALSE(pageB.empty()) << listing;
    ASSERT_FALSE(pageA.empty()) << listing;
    EXPECT_EQ(pageB.front(), "page 1 id=3202 side=2 order=0") << listing;
    EXPECT_EQ(pageA.front(), "page 2 id=3201 side=3 order=1") << listing;
    EXPECT_NE(FrameWith(pageA, {"tags=1", "text=\"Hoy es Lunes\""}), "") << listing;
    EXPECT_NE(FrameWith(pageA, {"tags=0", "text=\"Sin cambio [DIA]\""}), "") << listing;
    EXPECT_NE(FrameWith(pageB, {"tags=1", "text=\"Pie Martes\""}), "") << listing;
    const std::string copyA = FrameWith(pageA, {"template=1", "text=\"Cabecera nueva\""});
    const std::string copyB = FrameWith(pageB, {"template=1", "text=\"Cabecera nueva\""});
    EXPECT_GT(BoxOf(copyA), 41) << listing;
    EXPECT_GT(BoxOf(copyB), 41) << listing;
    EXPECT_NE(BoxOf(copyA), BoxOf(copyB));
    EXPECT_EQ(FrameWith(pageA, {"Cabecera vieja"}), "") << "the old template frame went";
    EXPECT_EQ(FrameWith(pageA, {"No copiar"}) + FrameWith(pageB, {"No copiar"}), "") << "only template frames copied";
    // Column 0, row 3, two columns by one row of the 4 by 4 grid inside the 36 pt margins.
    EXPECT_NE(FrameWith(pageA, {"type=1 id=502 path=56 link=\"anuncio-502.png\" at=36.0,586.6,262.9,169.4 "}), "")
        << listing;
    EXPECT_EQ(FrameWith(pageA, {"id=501 "}), "") << "an advert no longer listed goes";

    EXPECT_EQ(Terminate(), 0);
}

// The PDF commands' cases: the first page of a PDF file and its document information.
struct PdfSeen
{
    std::string info;
    std::string infoDictionary;
    std::string text;
};

PdfSeen LookAtPdf(const fs::path& file, const std::string& bytes)
{
    TestTemporaryHome::WriteFile(file, bytes);
    const std::string quoted = "'" + file.string() + "'";
    return {CommandOutput("mutool info " + quoted + " 2>&1"), CommandOutput("mutool show " + quoted + " trailer/Info 2>&1"),
            CommandOutput("mutool draw -q -F txt -o - " + quoted + " 2>/dev/null")};
}

TEST_F(EngineEndToEnd, MakePdfChecksThePagesInWithAPdfOfEachPresetAndLowResolutionCopies)
{
    LoadStore(R"({"documents": [
      {"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]},
        {"id": 3202, "frames": [{"bounds": [36, 36, 400, 90], "text": "Deportes"}]}]}]})");
    store->AddPreset(7, L"Prensa", 2, L"Calidad de prensa");
    store->AddPreset(9, L"Web", 1, L"Ficheros ligeros");
    store->SetPagePresets(3201, 7, {9});
    store->SetPagePresets(3202, 9, {});
    store->SetPdfOptimizerSetting(72);
    const SimValue rows = SimValue::Array(
        {SimValue::Array({SimValue::Int(3201), SimValue::Array({}), SimValue::Int(0)}),
         SimValue::Array({SimValue::Int(3202), SimValue::Array({SimValue::Int(9), SimValue::Int(7)}), SimValue::Int(15)})});
    const std::optional<SimEngineAnswer> answer = RunOne(SimEngineRequest::Command(101, {rows}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    EXPECT_FALSE(answer->error) << Utf16ToUtf8(answer->error->second);

    const std::optional<SimStoredDocument> stored = store->Document(2201);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 2);
    EXPECT_FALSE(stored->checkedOut);
    ASSERT_EQ(stored->puts.size(), 1u);
    std::vector<std::string> kinds;
    int number = 0;
    for (const SimValue& record : stored->puts[0].previews) {
        ASSERT_GE(record.items.size(), 7u);
        const int pageId = static_cast<int>(record.items[0].number);
        const int kind = static_cast<int>(record.items[5].number);
        const int preset = static_cast<int>(record.items[6].number);
        kinds.push_back(std::to_string(pageId) + "/" + std::to_string(kind) + "/" + std::to_string(preset));
        SCOPED_TRACE(kinds.back());
        const PdfSeen pdf = LookAtPdf(folder.Path() / ("preview-" + std::to_string(++number) + ".pdf"), record.items[2].bytes);
        EXPECT_TRUE(Contains(pdf.info, "Pages: 1")) << pdf.info;
        EXPECT_TRUE(Contains(pdf.info, "[ 0 0 612 792 ]")) << pdf.info;
        if (kind != 3) {
            EXPECT_TRUE(Contains(pdf.infoDictionary, preset == 7 ? "/Subject (Prensa)" : "/Subject (Web)"))
                << pdf.infoDictionary;
            EXPECT_TRUE(Contains(pdf.text, pageId == 3201 ? "Portada" : "Deportes")) << pdf.text;
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"3201/1/7", "3201/3/7", "3201/2/9", "3202/1/9", "3202/3/9"}));
    const std::vector<std::string> syncs = RequestsFor(53);
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_TRUE(Contains(syncs[0], "[2, 3202, -, -, -, -, -, -, -, -, -, \"2\", 2, 15, "))
        << "page 3202's value travels in its row: " << syncs[0];

    EXPECT_EQ(Terminate(), 0);
}

// The colour at (x, y) points of page 1 of a PDF drawn at 72 dpi by mutool ("r g b"; empty when it
// cannot be drawn).
std::string PdfPixel(const fs::path& pdf, int x, int y)
{
    const fs::path ppm = fs::path(pdf).replace_extension(".ppm");
    (void)CommandOutput("mutool draw -q -r 72 -o '" + ppm.string() + "' '" + pdf.string() + "' 1 2>&1");
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (!in || magic != "P6" || maximum != 255 || x < 0 || y < 0 || x >= width || y >= height)
        return {};
    in.seekg(static_cast<std::streamoff>((static_cast<std::size_t>(y) * width + x) * 3), std::ios::cur);
    unsigned char rgb[3] = {};
    if (!in.read(reinterpret_cast<char*>(rgb), 3))
        return {};
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

TEST_F(EngineEndToEnd, TheAdvertPlacedBy208IsDrawnInThePagePdfsOf208AndOfALater101)
{
    // 208 downloads the advert beside the page document, places it and checks the page in (its
    // folder removed); 101 fetches the page document again, where the advert's file no longer is,
    // and checks it in with its PDFs.
    LoadStore(R"({"documents": [
      {"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}],
      "virtualPaths": [{"id": 56, "name": "anuncio-502.png", "width": 40, "height": 20, "colour": "blue"}]})");
    store->AddPreset(7, L"Prensa", 2, L"Calidad de prensa");
    store->SetPagePresets(3201, 7, {});
    const SimValue advert = SimValue::Array({SimValue::Int(502), SimValue::Int(0), SimValue::Int(3), SimValue::Int(2),
                                             SimValue::Int(1), SimValue::String(L"REG-502"), SimValue::Int(56)});
    const SimValue rows = SimValue::Array({PageRowOf(3201, 0, 1, {}, {advert})});
    const SimValue pdfRows = SimValue::Array({SimValue::Array({SimValue::Int(3201), SimValue::Array({}), SimValue::Int(0)})});
    driver.SetScript({SimEngineRequest::Command(208, {rows, SimValue::Array({}), SimValue::Int(0), SimValue::Int(0)}),
                      SimEngineRequest::Command(101, {pdfRows})});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));
    for (const SimEngineAnswer& answer : driver.Answers()) {
        EXPECT_EQ(answer.runStatus, 3) << answer.commandType;
        EXPECT_FALSE(answer.error) << answer.commandType << ": " << Utf16ToUtf8(answer.error->second);
    }

    const std::optional<SimStoredDocument> stored = store->Document(2201);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->puts.size(), 2u);
    int number = 0;
    for (std::size_t put = 0; put < 2; ++put) {
        const char* command = put == 0 ? "208" : "101";
        ASSERT_FALSE(stored->puts[put].previews.empty()) << command;
        for (const SimValue& record : stored->puts[put].previews) {
            ASSERT_GE(record.items.size(), 7u);
            if (record.items[5].number != 1)
                continue;
            SCOPED_TRACE(std::string(command) + "'s page PDF");
            const fs::path pdf = folder.Path() / ("advert-" + std::to_string(++number) + ".pdf");
            TestTemporaryHome::WriteFile(pdf, record.items[2].bytes);
            // The advert's grid cell is column 0, row 3: its frame's top-left at (36, 586.6); the
            // 40 x 20 pt picture from there.
            EXPECT_TRUE(Contains(CommandOutput("mutool info -I '" + pdf.string() + "' 2>&1"), "40x20"))
                << "the picture is in the PDF: " << CommandOutput("mutool info -I '" + pdf.string() + "' 2>&1");
            EXPECT_EQ(PdfPixel(pdf, 56, 596), "0 0 255") << "the picture drawn, no missing-link mark";
            EXPECT_EQ(PdfPixel(pdf, 38, 588), "0 0 255") << "its corner is the picture's, not the mark's edge";
        }
    }
    EXPECT_EQ(number, 2);

    EXPECT_EQ(Terminate(), 0);
}

// The page document with its editor document (SimEditorPageDocument); the server serves its EI's
// content.
void AddEditorPageDocument(SimDocStore& store, SimulatedServer& server, const fs::path& scratch)
{
    ASSERT_TRUE(SimEditorPageDocument::Add(store, scratch));
    server.SetAnswer(112, SimEditorPageDocument::ContentAnswer());
}

SimEngineRequest DocumentPdfRequest(int editorDocumentId, bool makePdf, bool reportOverflow)
{
    const SimValue pair = SimValue::Array({SimValue::Int(50), SimValue::Int(8101), SimValue::Int(0)});
    return SimEngineRequest::Command(236, {SimValue::Int(2301), SimValue::Array({pair}), SimValue::Bool(makePdf),
                                           SimValue::Bool(reportOverflow), SimValue::Int(editorDocumentId),
                                           SimValue::Array({SimValue::Int(8101)}), SimValue::String(L"e.zele")});
}

TEST_F(EngineEndToEnd, MakeDocumentPdfMergesTheEditorDocumentIntoOnePdfAndReportsTheOverflow)
{
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    const std::optional<SimEngineAnswer> answer = RunOne(DocumentPdfRequest(700, true, true));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    ASSERT_FALSE(answer->error) << Utf16ToUtf8(answer->error->second);
    ASSERT_EQ(answer->dataItems, 2);
    const std::string name = Utf16ToUtf8(answer->dataTexts.at(0));
    EXPECT_EQ(name.rfind("PDF_U", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with("_D2301.pdf")) << name;
    // The EI is reported once, under its pair's id, with the body's overset characters.
    ASSERT_EQ(answer->dataRows.at(1).size(), 1u);
    const std::vector<int> overflow = answer->dataRows.at(1).at(0);
    ASSERT_EQ(overflow.size(), 3u);
    EXPECT_EQ(overflow[0], 50);
    EXPECT_EQ(overflow[1], 3);
    const int overset = SimEditorPageDocument::BodyOverset();
    ASSERT_GT(overset, 0) << "the body overflows its frame";
    EXPECT_LT(overset, static_cast<int>(std::strlen(SimEditorPageDocument::kBody)));
    EXPECT_EQ(overflow[2], overset) << "the count the stand-in composes for the body's frame";

    const std::optional<std::string> preview = store->DocumentPreview(L"DocumentPreview");
    ASSERT_TRUE(preview);
    const PdfSeen pdf = LookAtPdf(folder.Path() / "document.pdf", *preview);
    EXPECT_TRUE(Contains(pdf.info, "Pages: 1")) << pdf.info;
    EXPECT_TRUE(Contains(pdf.info, "[ 0 0 612 792 ]")) << pdf.info;
    EXPECT_TRUE(Contains(pdf.text, SimEditorPageDocument::kNewTitle)) << pdf.text;
    EXPECT_FALSE(Contains(pdf.text, SimEditorPageDocument::kOldTitle)) << pdf.text;
    EXPECT_EQ(RequestsFor(kStorePut).size(), 0u) << "never checked in";
    const std::vector<std::string> journal = ReadFileLines(HostJournalFile());
    EXPECT_NE(Find(journal, "document: close \"pagina-2301.indd\""), std::string::npos);

    EXPECT_EQ(Terminate(), 0);
}

TEST_F(EngineEndToEnd, MakeDocumentPdfWhenTheServerRefusesTheEditorDocumentUploadsNothing)
{
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    const std::optional<SimEngineAnswer> answer = RunOne(DocumentPdfRequest(701, true, true));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->first, 36);
    EXPECT_EQ(answer->error->second,
              L"Error merging document Id: 2301: the download of the editor document failed: Editor document not found");
    EXPECT_EQ(RequestsFor(49).size(), 1u);
    EXPECT_EQ(RequestsFor(239).size(), 0u) << "no preview uploaded";
    EXPECT_FALSE(store->DocumentPreview(L"DocumentPreview"));

    EXPECT_EQ(Terminate(), 0);
}

constexpr int kStoreRegisterBoxes = 294;

TEST_F(EngineEndToEnd, PasteBoxesCopiesTheFramesOfThreeSourcePagesOntoTheListedTargetPages)
{
    LoadStore(R"({"documents": [
      {"id": 3101, "file": "origen-3101.indd", "pages": [
        {"id": 611, "frames": [{"bounds": [20, 20, 120, 80], "boxId": 41, "ei": 701, "eiType": 120}]},
        {"id": 612, "frames": [{"bounds": [30, 30, 130, 90], "boxId": 42}]},
        {"id": 613, "frames": [{"bounds": [40, 40, 140, 100], "boxId": 43, "ei": 703, "eiType": 120}]}],
       "eis": [{"id": 701, "extraId": 701, "type": 120, "page": 611},
               {"id": 703, "extraId": 703, "type": 120, "page": 613}]},
      {"id": 3201, "file": "destino-3201.indd", "pages": [{"id": 621}, {"id": 622}, {"id": 623}, {"id": 624}]}]})");
    const SimValue entry = SimValue::Array({SimValue::Int(0)});
    const std::optional<SimEngineAnswer> answer = RunOne(SimEngineRequest::Command(
        293, {SimValue::Int(3101), SimValue::Int(3201),
              SimValue::Array({SimValue::Int(622), SimValue::Int(623), SimValue::Int(624)}),
              SimValue::Array({entry, entry, entry})}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->runStatus, 3);
    EXPECT_FALSE(answer->error) << Utf16ToUtf8(answer->error->second);

    const std::vector<std::string> registrations = RequestsFor(kStoreRegisterBoxes);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_TRUE(Contains(registrations[0], "[701, ")) << registrations[0];
    EXPECT_TRUE(Contains(registrations[0], "[703, ")) << registrations[0];
    const std::optional<SimStoredDocument> target = store->Document(3201);
    ASSERT_TRUE(target);
    ASSERT_EQ(target->version, 2);
    EXPECT_FALSE(target->checkedOut);
    EXPECT_EQ(target->eis.size(), 2u) << "the pasted EIs were registered";
    const std::string listing = Listing(3201, 2);
    EXPECT_EQ(PageBlock(listing, 1).size(), 1u) << "page 621 gets nothing\n" << listing;
    ASSERT_EQ(PageBlock(listing, 2).size(), 2u) << listing;
    ASSERT_EQ(PageBlock(listing, 3).size(), 2u) << listing;
    ASSERT_EQ(PageBlock(listing, 4).size(), 2u) << listing;
    EXPECT_NE(FrameWith(PageBlock(listing, 2), {"at=20.0,20.0,100.0,60.0"}), "") << listing;
    EXPECT_NE(FrameWith(PageBlock(listing, 3), {"at=30.0,30.0,100.0,60.0"}), "") << listing;
    EXPECT_NE(FrameWith(PageBlock(listing, 4), {"at=40.0,40.0,100.0,60.0"}), "") << listing;

    EXPECT_EQ(store->Document(3101)->version, 1) << "the source is not checked in";
    const std::vector<std::string> journal = ReadFileLines(HostJournalFile());
    EXPECT_NE(Find(journal, "document: close \"origen-3101.indd\""), std::string::npos) << "the source closed";
    // The new items have no content on the server yet: an answer the engine expects, never an error.
    for (const std::string& line : EngineLog())
        EXPECT_FALSE(Contains(line, "[ERROR]")) << line;

    EXPECT_EQ(Terminate(), 0);
}

constexpr int kStoreDownloadDoc = 49;
constexpr int kStoreUploadDocumentPreview = 239;

TEST_F(EngineEndToEnd, RelatedEditorRoundTripMergesTheEditedTextIntoTheCheckedInVersionAndItsPdf)
{
    LoadStore(R"({"documents": [
      {"id": 3301, "file": "pagina-3301.indd", "pages": [{"id": 631, "frames": [
        {"bounds": [36, 36, 400, 100], "text": "viejo", "boxId": 51, "tag": {"name": "P", "node": 2, "ei": 801}}]}],
       "eis": [{"id": 801, "extraId": 801, "type": 120, "page": 631, "checkedOut": false}]}],
      "contents": [{"ei": 801, "xml": "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\" nodeType=\"text\">viejo</P></ROOT>"}]})");
    store->AddPreset(7, L"Prensa", 2, L"Press quality");
    store->SetPagePresets(631, 7, {});
    // The editor user's edit happens when the engine downloads the editor document for the merge;
    // the file the engine made and uploaded is kept to be listed.
    std::string made;
    std::atomic<bool> edited = false;
    server.SetScript(kStoreDownloadDoc, [&](const SimRequest& request) {
        made = store->Document(3301)->editorFile;
        edited = store->EditEditorDocument(3301, 801, 2, "texto nuevo");
        return store->Answer(request).value_or(SimAnswer::Error(1, L"not answered"));
    });
    driver.SetScript({SimEngineRequest::Command(282, {SimValue::Int(3301)}),
                      SimEngineRequest::Command(285, {SimValue::Int(0), SimValue::Int(3301), SimValue::Int(0),
                                                      SimValue::String(L"e.zele"), SimValue::Int(7001),
                                                      SimValue::Bool(true), SimValue::Bool(false),
                                                      SimValue::Array({SimValue::Int(801)}), SimValue::Bool(false)})});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));
    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0].error) << Utf16ToUtf8(answers[0].error->second);
    EXPECT_FALSE(answers[1].error) << Utf16ToUtf8(answers[1].error->second);
    ASSERT_EQ(answers[1].dataItems, 2);
    const std::string name = Utf16ToUtf8(answers[1].dataTexts.at(0));
    EXPECT_EQ(name.rfind("PDF_U", 0), 0u) << "item 0 names the uploaded document PDF: " << name;
    EXPECT_TRUE(name.ends_with("_D3301.pdf")) << name;
    ASSERT_TRUE(edited) << "the store's edit of the uploaded editor document";

    const fs::path archive = folder.Path() / "made.zele";
    std::ofstream(archive, std::ios::binary) << made;
    EXPECT_EQ(CommandOutput("tar -tzf '" + archive.string() + "' 2>&1"), "document.xml\nLAY-801.xml\nEI-801.xml\n");
    const std::string verbose = CommandOutput("tar -tzvf '" + archive.string() + "' 2>&1");
    std::size_t regular = 0;
    for (std::size_t at = 0; (at = verbose.find("-rw-r--r--", at)) != std::string::npos; ++at)
        ++regular;
    EXPECT_EQ(regular, 3u) << verbose;

    const std::optional<SimStoredDocument> stored = store->Document(3301);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->version, 2) << "282 checked nothing in, 285 did";
    EXPECT_FALSE(stored->checkedOut);
    const std::string listing = Listing(3301, 2);
    EXPECT_NE(FrameWith(PageBlock(listing, 1), {"text=\"texto nuevo\""}), "") << listing;

    std::string pdf;
    for (const SimRequest& request : server.Journal().Requests())
        if (request.commandType == kStoreUploadDocumentPreview && !request.attachments.empty())
            pdf = request.attachments.front().bytes;
    ASSERT_FALSE(pdf.empty()) << "the document PDF was uploaded";
    const fs::path pdfFile = folder.Path() / "merged.pdf";
    std::ofstream(pdfFile, std::ios::binary) << pdf;
    const std::string text = CommandOutput("mutool draw -q -F txt -o - '" + pdfFile.string() + "' 2>&1");
    EXPECT_NE(text.find("texto nuevo"), std::string::npos) << text;
    EXPECT_EQ(text.find("viejo"), std::string::npos) << text;

    EXPECT_EQ(Terminate(), 0);
}

// The placement writes the item's text through the document layer's updater; that text must stay
// the content of its node, or the related editor document made next carries the node empty and the
// merge changes nothing.
TEST_F(EngineEndToEnd, PlacingAnItemThenItsRelatedEditorRoundTripInOneSessionMergesTheEditedText)
{
    LoadStore(R"({"documents": [
      {"id": 3401, "file": "pagina-3401.indd", "pages": [{"id": 641, "frames": [
        {"bounds": [36, 36, 400, 100], "text": "viejo", "boxId": 61, "tag": {"name": "P", "node": 2, "ei": 811}}]}],
       "eis": [{"id": 811, "extraId": 811, "type": 120, "page": 641, "checkedOut": false}]}],
      "contents": [{"ei": 811, "xml": "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\" nodeType=\"text\">medio</P></ROOT>"}]})");
    store->AddPreset(7, L"Prensa", 2, L"Press quality");
    store->SetPagePresets(641, 7, {});
    std::atomic<bool> edited = false;
    server.SetScript(kStoreDownloadDoc, [&](const SimRequest& request) {
        // Only the merge's download of the editor document is edited (272 and 282 download the page document).
        if (!store->Document(3401)->editorFile.empty() && !edited)
            edited = store->EditEditorDocument(3401, 811, 2, "texto nuevo");
        return store->Answer(request).value_or(SimAnswer::Error(1, L"not answered"));
    });
    const SimValue placed = SimValue::Array({SimValue::Int(811), SimValue::Int(811), SimValue::Int(0)});
    driver.SetScript({SimEngineRequest::Command(272, {SimValue::Array({placed})}),
                      SimEngineRequest::Command(282, {SimValue::Int(3401)}),
                      SimEngineRequest::Command(285, {SimValue::Int(0), SimValue::Int(3401), SimValue::Int(0),
                                                      SimValue::String(L"e.zele"), SimValue::Int(7001),
                                                      SimValue::Bool(true), SimValue::Bool(false),
                                                      SimValue::Array({SimValue::Int(811)}), SimValue::Bool(false)})});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(3, kDeadline));
    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_EQ(answers.size(), 3u);
    for (const SimEngineAnswer& answer : answers)
        EXPECT_FALSE(answer.error) << Utf16ToUtf8(answer.error->second);
    ASSERT_TRUE(edited) << "the store's edit of the uploaded editor document";

    const std::optional<SimStoredDocument> stored = store->Document(3401);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->version, 3) << "272 and 285 checked in";
    EXPECT_FALSE(stored->checkedOut);
    EXPECT_NE(FrameWith(PageBlock(Listing(3401, 2), 1), {"text=\"medio\""}), "") << Listing(3401, 2);
    const std::string listing = Listing(3401, 3);
    EXPECT_NE(FrameWith(PageBlock(listing, 1), {"text=\"texto nuevo\""}), "") << "the merge took effect\n" << listing;

    EXPECT_EQ(Terminate(), 0);
}

// A merge that fails after its fetch (it names an editor document the page document no longer
// has) gives the page document back itself, in engine mode and in a client engine's (whose tidy-up
// keeps fetched documents): the server holds no check-out when the next command comes, the merge's
// own error is the answer, and a placement on the same item runs.
constexpr int kStoreGetDocuments = 172;

class EngineEndToEndFailedMerge : public EngineEndToEnd, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EngineEndToEndFailedMerge, GivesTheFetchBackAndLeavesTheItemFreeForTheNextPlacement)
{
    LoadStore(R"({"documents": [
      {"id": 3501, "file": "pagina-3501.indd", "pages": [{"id": 651, "frames": [
        {"bounds": [36, 36, 400, 100], "text": "viejo", "boxId": 71, "tag": {"name": "P", "node": 2, "ei": 821}}]}],
       "eis": [{"id": 821, "extraId": 821, "type": 120, "page": 651, "checkedOut": false}]}],
      "contents": [{"ei": 821, "xml": "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\" nodeType=\"text\">medio</P></ROOT>"}]})");
    // The fetches come from 282, 285 and 272 in turn: the third one sees what the failed merge left.
    std::atomic<int> fetches = 0;
    std::atomic<bool> checkedOutAtPlacement = false;
    server.SetScript(kStoreGetDocuments, [&](const SimRequest& request) {
        if (++fetches == 3)
            checkedOutAtPlacement = store->Document(3501)->checkedOut;
        return store->Answer(request).value_or(SimAnswer::Error(1, L"not answered"));
    });
    // 282 gives the page document editor document 7001; the merge names 7002.
    const SimValue placed = SimValue::Array({SimValue::Int(821), SimValue::Int(821), SimValue::Int(0)});
    driver.SetScript({SimEngineRequest::Command(282, {SimValue::Int(3501)}),
                      SimEngineRequest::Command(285, {SimValue::Int(0), SimValue::Int(3501), SimValue::Int(0),
                                                      SimValue::String(L"e.zele"), SimValue::Int(7002),
                                                      SimValue::Bool(false), SimValue::Bool(false),
                                                      SimValue::Array({SimValue::Int(821)}), SimValue::Bool(false)}),
                      SimEngineRequest::Command(272, {SimValue::Array({placed})})});
    if (GetParam())
        Start();
    else
        StartClient();
    ASSERT_TRUE(driver.WaitForAnswers(3, kDeadline));
    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[0].error) << Utf16ToUtf8(answers[0].error->second);
    ASSERT_TRUE(answers[1].error);
    EXPECT_EQ(answers[1].error->first, 36);
    EXPECT_EQ(answers[1].error->second,
              L"Error merging document Id: 3501: the download of the editor document failed: Editor document not found");
    EXPECT_FALSE(answers[2].error) << Utf16ToUtf8(answers[2].error->second);
    ASSERT_EQ(fetches, 3);
    EXPECT_FALSE(checkedOutAtPlacement) << "the failed merge left the page document checked out";

    const std::optional<SimStoredDocument> stored = store->Document(3501);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 2) << "only the placement checked in";
    EXPECT_NE(FrameWith(PageBlock(Listing(3501, 2), 1), {"text=\"medio\""}), "") << Listing(3501, 2);
    EXPECT_FALSE(stored->checkedOut);
    EXPECT_EQ(Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, EngineEndToEndFailedMerge, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Engine" : "ClientEngine";
                         });

// ---- Faults: after each, nothing stays checked out or behind, and the next command runs ----

// The engine's local repository (the login row's user "prueba"), where its work folders are.
fs::path Repository(const fs::path& profile)
{
    return profile / "Zel-LOCAL" / Utf16ToUtf8(SimLoginRow{}.loginName);
}

// The files (and links) under the folder, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_directory(error))
            files.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

SimValue IntsOf(std::initializer_list<int> values)
{
    std::vector<SimValue> items;
    for (const int value : values)
        items.push_back(SimValue::Int(value));
    return SimValue::Array(std::move(items));
}

// 285 on the editor page document (SimEditorPageDocument) with its PDF; `refuse` refuses the merge
// when its EI overflows by more than the tolerance.
SimEngineRequest MergeRequest(bool refuse)
{
    return SimEngineRequest::Command(
        285, {SimValue::Empty(), SimValue::Int(SimEditorPageDocument::kDocumentId), SimValue::Empty(),
              SimValue::String(L"e.zele"), SimValue::Int(SimEditorPageDocument::kEditorDocumentId), SimValue::Bool(true),
              SimValue::Bool(false), IntsOf({SimEditorPageDocument::kEiId}), SimValue::Bool(refuse)});
}

// 272 on the editor page document's EI, from its own content.
SimEngineRequest PlaceRequest()
{
    const SimValue row = IntsOf({SimEditorPageDocument::kEiId, SimEditorPageDocument::kEiId, 0});
    return SimEngineRequest::Command(272, {SimValue::Array({row})});
}

class EngineEndToEndFaults : public EngineEndToEnd
{
protected:
    // The first answer to the code is `failure`; the later ones the store's.
    void FailFirst(int code, SimAnswer failure)
    {
        auto calls = std::make_shared<std::atomic<int>>(0);
        server.SetScript(code, [this, calls, failure = std::move(failure)](const SimRequest& request) {
            if ((*calls)++ == 0)
                return failure;
            return store->Answer(request).value_or(SimAnswer{});
        });
    }

    // The disk is full for the first file zelhost writes whose path holds `part`.
    void FillDiskOnce(const std::string& part)
    {
        hostEnvironment = {{"LD_PRELOAD", ZEL_FULL_DISK_LIBRARY}, {"ZEL_TEST_FULL_DISK", part},
                           {"ZEL_TEST_FULL_DISK_TIMES", "1"}};
    }

    // The name of a page's preview PDF in the engine's PDF folder.
    static std::string PagePdf(int pageId)
    {
        return "PDF_" + std::to_string(SimLoginRow{}.userId) + "_" + std::to_string(pageId);
    }

    // The files of the engine's repository, but the content manager's saved context, which is the
    // session's, not a command's.
    std::vector<std::string> FilesLeft() const
    {
        std::vector<std::string> left = FilesUnder(Repository(Profile()));
        std::erase(left, "SavedContext.bin");
        return left;
    }

    // After the failed command: nothing checked out, no file of it left in the work folders, and the
    // answer to the next command (which checks the document in) has no error.
    void ExpectTidyAndTheNextCommandRuns(int documentId, int versionAfter)
    {
        const std::vector<SimEngineAnswer> answers = driver.Answers();
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_FALSE(answers[1].error) << "the next command: " << Utf16ToUtf8(answers[1].error->second);
        const std::optional<SimStoredDocument> stored = store->Document(documentId);
        ASSERT_TRUE(stored);
        EXPECT_FALSE(stored->checkedOut);
        EXPECT_EQ(stored->version, versionAfter);
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{}) << "no file of the commands stays";
    }
};

struct MergeFault
{
    const char* name;
    int code;
    std::wstring text;
};

void PrintTo(const MergeFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class EngineEndToEndMergeFaults : public EngineEndToEndFaults, public ::testing::WithParamInterface<MergeFault>
{
};

// 285 makes its PDF, then fails at one of its later steps: the document it fetched goes back (and
// closes, its file with it), and a placement on the same document right after it runs.
TEST_P(EngineEndToEndMergeFaults, AFailureAfterThePdfGivesTheDocumentBackAndTheNextPlacementRuns)
{
    const MergeFault& fault = GetParam();
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    const std::string name = fault.name;
    if (name == "Refusal")
        store->SetOverflowTolerance(0);
    else if (name == "PresetLookup")
        FailFirst(240, SimAnswer::Error(17, L"Preset table locked"));
    else if (name == "PdfUpload")
        FailFirst(239, SimAnswer::Fault(SimFault::Side::Receiver, "", "preview store unavailable", ""));
    else if (name == "CheckIn")
        FailFirst(kStorePut, SimAnswer::Error(22, L"Check-in refused by the workflow"));
    else if (name == "FullDisk")
        // The page PDF of the document's preview (the host writes it beside its name first).
        FillDiskOnce(PagePdf(SimEditorPageDocument::kPageId) + ".pdf.");
    driver.SetScript({MergeRequest(name == "Refusal"), PlaceRequest()});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer merge = driver.Answers().front();
    EXPECT_EQ(merge.runStatus, 3);
    ASSERT_TRUE(merge.error);
    EXPECT_EQ(merge.error->first, fault.code);
    EXPECT_EQ(merge.error->second, fault.text);
    const std::vector<std::string> undos = RequestsFor(kStoreUndo);
    EXPECT_FALSE(undos.empty()) << "the fetch was given back";
    ExpectTidyAndTheNextCommandRuns(SimEditorPageDocument::kDocumentId, 2);
    const std::vector<std::string> journal = ReadFileLines(HostJournalFile());
    EXPECT_NE(Find(journal, "document: close \"pagina-2301.indd\""), std::string::npos);

    EXPECT_EQ(Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EngineEndToEndMergeFaults,
    ::testing::Values(MergeFault{"Refusal", 36, L"Overflow texts"},
                      MergeFault{"PresetLookup", 17, L"Preset table locked"},
                      MergeFault{"PdfUpload", 66, L"preview store unavailable"},
                      MergeFault{"CheckIn", 22, L"Check-in refused by the workflow"},
                      MergeFault{"FullDisk", 36,
                                 L"Document preview PDF not made: page 3301, preset 7 \"Prensa\": PDF export: cannot "
                                 L"write the PDF: cannot fwrite: No space left on device"}),
    [](const ::testing::TestParamInfo<MergeFault>& info) { return std::string(info.param.name); });

// A page document whose download arrives damaged: whichever command fetched it answers that the
// document is damaged (id and version, not where the engine keeps it), gives it back and keeps no
// file of it; the same command right after it runs.
class EngineEndToEndDamagedDownload : public EngineEndToEndFaults, public ::testing::WithParamInterface<int>
{
};

TEST_P(EngineEndToEndDamagedDownload, IsGivenBackAndNamedAndTheSameCommandThenRuns)
{
    const int code = GetParam();
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    auto fetches = std::make_shared<std::atomic<int>>(0);
    server.SetScript(kStoreGetDocuments, [this, fetches](const SimRequest& request) {
        SimAnswer answer = store->Answer(request).value_or(SimAnswer{});
        if ((*fetches)++ == 0 && answer.data && !answer.data->empty()) {
            // The file's bytes after the first hundred are overwritten.
            for (SimValue& row : (*answer.data)[0].items) {
                std::string& bytes = row.items.at(2).bytes;
                for (std::size_t i = 100; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>(i * 7);
            }
        }
        return answer;
    });
    const SimEngineRequest request =
        code == 101 ? SimEngineRequest::Command(
                          101, {SimValue::Array({SimValue::Array({SimValue::Int(SimEditorPageDocument::kPageId),
                                                                  IntsOf({SimEditorPageDocument::kPresetId}),
                                                                  SimValue::Int(0)})})})
        : code == 282 ? SimEngineRequest::Command(282, {SimValue::Int(SimEditorPageDocument::kDocumentId)})
                      : PlaceRequest();
    driver.SetScript({request, request});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer damaged = driver.Answers().front();
    ASSERT_TRUE(damaged.error);
    EXPECT_EQ(damaged.error->first, 34);
    EXPECT_EQ(damaged.error->second,
              L"Document Id: 2301, version 1: the downloaded file is damaged and cannot be opened");
    EXPECT_EQ(RequestsFor(kStoreUndo).size(), code == 282 ? 2u : 1u) << "given back (282 gives its fetch back itself)";
    ExpectTidyAndTheNextCommandRuns(SimEditorPageDocument::kDocumentId, code == 282 ? 1 : 2);

    EXPECT_EQ(Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, EngineEndToEndDamagedDownload, ::testing::Values(101, 282, 272),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// A check-in whose low-resolution copy cannot be written (the disk is full): the command fails
// with the cause, no cut-off copy stays, and the next check-in carries the copy.
TEST_F(EngineEndToEndFaults, ALowResolutionCopyThatCannotBeWrittenFailsTheCheckInWithItsCause)
{
    LoadStore(R"({"documents": [{"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}]})");
    store->AddPreset(7, L"Prensa", 2, L"Calidad de prensa");
    store->SetPagePresets(3201, 7, {});
    store->SetPdfOptimizerSetting(72);
    const SimEngineRequest request = SimEngineRequest::Command(
        101, {SimValue::Array({SimValue::Array({SimValue::Int(3201), IntsOf({7}), SimValue::Int(0)})})});
    driver.SetScript({request, request});
    FillDiskOnce(PagePdf(3201) + "LR.pdf");
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer full = driver.Answers().front();
    ASSERT_TRUE(full.error);
    EXPECT_EQ(full.error->first, 20);
    EXPECT_EQ(full.error->second,
              L"Low-resolution preview PDF not made: page 3201, preset 7 \"Prensa\": cannot fwrite: No space left on device");
    ExpectTidyAndTheNextCommandRuns(2201, 2);
    const std::optional<SimStoredDocument> stored = store->Document(2201);
    ASSERT_EQ(stored->puts.size(), 1u);
    std::vector<int> kinds;
    for (const SimValue& record : stored->puts[0].previews)
        kinds.push_back(static_cast<int>(record.items.at(5).number));
    EXPECT_EQ(kinds, (std::vector<int>{1, 3})) << "the next check-in has its copy";

    EXPECT_EQ(Terminate(), 0);
}

// A check-in whose document cannot be saved (the disk is full): the answer names the document and
// the host's reason, the document goes back with no file of it left, and the next check-in runs.
TEST_F(EngineEndToEndFaults, ADocumentThatCannotBeSavedFailsTheCheckInWithTheHostsReason)
{
    LoadStore(R"({"documents": [{"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}]})");
    store->AddPreset(7, L"Prensa", 2, L"Calidad de prensa");
    store->SetPagePresets(3201, 7, {});
    const SimEngineRequest request = SimEngineRequest::Command(
        101, {SimValue::Array({SimValue::Array({SimValue::Int(3201), IntsOf({7}), SimValue::Int(0)})})});
    driver.SetScript({request, request});
    // The host writes a document beside its file first.
    FillDiskOnce("pagina-2201.indd.saving");
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer full = driver.Answers().front();
    ASSERT_TRUE(full.error);
    EXPECT_EQ(full.error->first, 25);
    EXPECT_EQ(full.error->second,
              L"Doc Id: 2201: the document could not be saved: cannot save \"pagina-2201.indd\": No space left on device");
    EXPECT_EQ(RequestsFor(kStoreUndo).size(), 1u) << "the fetch was given back";
    ExpectTidyAndTheNextCommandRuns(2201, 2);

    EXPECT_EQ(Terminate(), 0);
}

// A document PDF (236) whose page PDF cannot be written (the disk is full): the answer says why,
// no cut-off PDF stays, and a placement on the same document right after it runs.
TEST_F(EngineEndToEndFaults, ADocumentPdfThatCannotBeWrittenNamesTheFullDisk)
{
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    FillDiskOnce(PagePdf(SimEditorPageDocument::kPageId) + ".pdf.");
    driver.SetScript({DocumentPdfRequest(700, true, true), PlaceRequest()});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer full = driver.Answers().front();
    ASSERT_TRUE(full.error);
    EXPECT_EQ(full.error->first, 36);
    EXPECT_EQ(full.error->second, L"Document preview PDF not made: page 3301, preset 7 \"Prensa\": PDF export: cannot "
                                  L"write the PDF: cannot fwrite: No space left on device");
    EXPECT_FALSE(store->DocumentPreview(L"DocumentPreview")) << "no preview uploaded";
    ExpectTidyAndTheNextCommandRuns(SimEditorPageDocument::kDocumentId, 2);

    EXPECT_EQ(Terminate(), 0);
}

// A work folder the engine cannot make: the answer says why, not only the information list.
TEST_F(EngineEndToEndFaults, AWorkFolderThatCannotBeMadeIsNamedAsTheCause)
{
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    fs::create_directories(Repository(Profile()));
    TestTemporaryHome::WriteFile(Repository(Profile()) / "Paginas", "not a folder\n");
    driver.SetScript({PlaceRequest()});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(1, kDeadline));

    const SimEngineAnswer answer = driver.Answers().front();
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->first, 36);
    EXPECT_EQ(answer.error->second, L"filesystem error: create_directories: Not a directory");
    EXPECT_FALSE(store->Document(SimEditorPageDocument::kDocumentId)->checkedOut);

    EXPECT_EQ(Terminate(), 0);
}

// A paste whose check-in the server refuses: the EIs registered for the pasted boxes go again, the
// target goes back, and the same paste then runs.
TEST_F(EngineEndToEndFaults, APasteWhoseCheckInFailsUndoesItsRegistrationAndThenRuns)
{
    LoadStore(R"({"documents": [
      {"id": 3101, "file": "origen-3101.indd", "pages": [
        {"id": 611, "frames": [{"bounds": [20, 20, 120, 80], "boxId": 41, "ei": 701, "eiType": 120}]}],
       "eis": [{"id": 701, "extraId": 701, "type": 120, "page": 611}]},
      {"id": 3201, "file": "destino-3201.indd", "pages": [{"id": 621}, {"id": 622}]}]})");
    FailFirst(kStorePut, SimAnswer::Error(22, L"Check-in refused by the workflow"));
    const SimEngineRequest paste = SimEngineRequest::Command(
        293, {SimValue::Int(3101), SimValue::Int(3201), IntsOf({622}), SimValue::Array({SimValue::Array({})})});
    driver.SetScript({paste, paste});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const SimEngineAnswer refused = driver.Answers().front();
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->first, 22);
    EXPECT_EQ(refused.error->second, L"Check-in refused by the workflow");
    const std::vector<std::string> registrations = RequestsFor(kStoreRegisterBoxes);
    ASSERT_EQ(registrations.size(), 2u);
    const std::vector<std::string> deletions = RequestsFor(57);
    ASSERT_EQ(deletions.size(), 1u) << "the first registration was undone";
    EXPECT_TRUE(deletions[0].ends_with(" ExecCommand 57 [6, [8001], 1, -]")) << deletions[0];
    ExpectTidyAndTheNextCommandRuns(3201, 2);
    const std::optional<SimStoredDocument> target = store->Document(3201);
    ASSERT_EQ(target->eis.size(), 1u) << "only the second paste's EI is the target's";
    EXPECT_EQ(target->eis[0].eiId, 8002);

    EXPECT_EQ(Terminate(), 0);
}

// A new document (202) whose copy of the template cannot be written (the disk is full): the answer
// says why, no file of the copy stays in Temp, and the same command then makes the document.
TEST_F(EngineEndToEndFaults, ANewDocumentThatCannotBeCopiedNamesTheFullDiskAndLeavesNoFile)
{
    LoadStore(R"({"documents": [
      {"id": 2101, "file": "plantilla-2101.indd", "pages": [
        {"id": 2111, "frames": [{"bounds": [36, 36, 400, 90], "text": "Cabecera"}]}]}]})");
    const SimEngineRequest create = SimEngineRequest::Command(
        202, {SimValue::Int(0), SimValue::Array({PageRowOf(3101, 2101, 1)}), SimValue::Array({SimValue::Int(9001)}),
              SimValue::Int(4101), SimValue::Int(12), SimValue::Int(0), SimValue::Int(0), SimValue::Bool(false)});
    driver.SetScript({create, create});
    FillDiskOnce("newdoc-");
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->first, 36);
    // The cause is the system's: a copy onto a full disk may fail in its write or in the kernel's copy.
    const std::wstring prefix = L"Creating new doc: the template \"plantilla-2101.indd\" could not be copied: ";
    EXPECT_TRUE(answers[0].error->second.starts_with(prefix) && answers[0].error->second.size() > prefix.size())
        << Utf16ToUtf8(answers[0].error->second);
    EXPECT_FALSE(answers[1].error) << "the next command: " << Utf16ToUtf8(answers[1].error->second);
    EXPECT_EQ(RequestsFor(kStoreRegister).size(), 1u) << "only the second made a document";
    EXPECT_EQ(store->Document(2102)->version, 1);
    EXPECT_EQ(NewDocumentFilesLeftInTemp(), std::vector<std::string>{});
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{}) << "no file of the commands stays";

    EXPECT_EQ(Terminate(), 0);
}

// A related editor document (282) whose editor file cannot be written (the disk is full): the
// answer says why, nothing is uploaded, the editor document the server made for it goes again,
// and the same command then makes one.
TEST_F(EngineEndToEndFaults, AnEditorFileThatCannotBeWrittenIsNamedAndItsEditorDocumentWithdrawn)
{
    LoadStore(R"({"documents": [{"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}]})");
    const SimEngineRequest make = SimEngineRequest::Command(282, {SimValue::Int(2201)});
    driver.SetScript({make, make});
    FillDiskOnce(".zele");
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->first, 36);
    const std::wstring cause = L"Error creating related editor document Id: 2201: Cannot write the editor file ";
    EXPECT_TRUE(answers[0].error->second.starts_with(cause) && answers[0].error->second.ends_with(L".zele"))
        << Utf16ToUtf8(answers[0].error->second);
    EXPECT_FALSE(answers[1].error) << "the next command: " << Utf16ToUtf8(answers[1].error->second);
    EXPECT_EQ(RequestsFor(284).size(), 1u) << "only the second uploads its file";
    const std::vector<std::string> withdrawals = RequestsFor(57);
    ASSERT_EQ(withdrawals.size(), 1u);
    EXPECT_TRUE(withdrawals[0].ends_with(" ExecCommand 57 [7, [7001], 1, -]")) << withdrawals[0];
    const std::optional<SimStoredDocument> stored = store->Document(2201);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->editorDocumentId, 7001) << "the second command's";
    EXPECT_EQ(stored->editorFile.substr(0, 2), "\x1f\x8b") << "a whole editor file";
    EXPECT_FALSE(stored->checkedOut);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{}) << "no file of the commands stays";

    EXPECT_EQ(Terminate(), 0);
}

// An editor document whose download arrives damaged (236, 285): the answer names the editor
// document and the damage, the damaged file does not stay, the page document goes back, and the
// same command then runs.
class EngineEndToEndDamagedEditorDownload : public EngineEndToEndFaults, public ::testing::WithParamInterface<int>
{
};

TEST_P(EngineEndToEndDamagedEditorDownload, IsNamedAndRemovedAndTheSameCommandThenRuns)
{
    const int code = GetParam();
    LoadStore(R"({"documents": []})");
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument(*store, server, folder.Path()));
    auto downloads = std::make_shared<std::atomic<int>>(0);
    server.SetScript(kStoreDownloadDoc, [this, downloads](const SimRequest& request) {
        SimAnswer answer = store->Answer(request).value_or(SimAnswer{});
        if ((*downloads)++ == 0 && answer.data && !answer.data->empty()) {
            std::string& bytes = (*answer.data)[0].bytes;
            for (std::size_t i = 20; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i * 7);
        }
        return answer;
    });
    const SimEngineRequest request =
        code == 236 ? DocumentPdfRequest(SimEditorPageDocument::kEditorDocumentId, true, true) : MergeRequest(false);
    driver.SetScript({request, request});
    Start();
    ASSERT_TRUE(driver.WaitForAnswers(2, kDeadline));

    const std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->first, 36);
    EXPECT_EQ(answers[0].error->second,
              L"Error merging document Id: 2301: the editor document 700 could not be merged: the editor file "
              L"\"e.zele\" is damaged: its \"document.xml\" cannot be read");
    ExpectTidyAndTheNextCommandRuns(SimEditorPageDocument::kDocumentId, code == 285 ? 2 : 1);

    EXPECT_EQ(Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, EngineEndToEndDamagedEditorDownload, ::testing::Values(236, 285),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// An engine that starts where an earlier one was killed in the middle of its commands: the files
// that one left in the work folders go before the engine registers; the repository's other files
// stay.
TEST_F(EngineEndToEndFaults, AStartingEngineEmptiesTheWorkFoldersAKilledOneLeft)
{
    const fs::path repository = Repository(Profile());
    const std::vector<std::string> leftBehind = {"PDF/PDF_42_3201.pdf", "Paginas/2201/pagina-2201.indd",
                                                 "Temp/3f0c2a/e.zele", "Temp/newdoc-3.indd"};
    for (const std::string& file : leftBehind)
        TestTemporaryHome::WriteFile(repository / file, "left by a killed engine\n");
    TestTemporaryHome::WriteFile(repository / "SavedContext.bin", "the session's\n");
    ASSERT_EQ(FilesUnder(repository).size(), leftBehind.size() + 1);
    Start();
    ASSERT_TRUE(WaitForEvent(Registration(1)));

    EXPECT_EQ(FilesUnder(repository), std::vector<std::string>{"SavedContext.bin"});
    EXPECT_TRUE(WaitForLog("[INFO] the work folders held 4 files of an earlier run: emptied", 1s));

    EXPECT_EQ(Terminate(), 0);
}

// A server outage in the middle of a check-in: the command fails, and its give-back, which the
// outage cuts too, is sent once the engine is logged in again, so that the document is not left
// checked out to the session the outage ended.
TEST_F(EngineEndToEndFaults, AGiveBackCutByAnOutageIsSentOnceTheServerIsBack)
{
    LoadStore(R"({"documents": [{"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}]})");
    SimAnswer cut;
    cut.raw = std::string();
    auto down = std::make_shared<std::atomic<bool>>(false);
    auto giveBackCut = std::make_shared<std::atomic<bool>>(false);
    // The server goes down at the page synchronisation, hanging up the engine's reverse channel...
    server.SetScript(53, [this, down, cut](const SimRequest&) {
        *down = true;
        server.CloseReverseChannel();
        return cut;
    });
    server.SetScript(kStoreUndo, [this, down, giveBackCut, cut](const SimRequest& request) {
        if (*down) {
            *giveBackCut = true;
            return cut;
        }
        return store->Answer(request).value_or(SimAnswer{});
    });
    driver.SetScript({SimEngineRequest::Command(
        101, {SimValue::Array({SimValue::Array({SimValue::Int(3201), IntsOf({}), SimValue::Int(0)})})})});
    // The command waits until the logins are scripted; the engine's first login is the usual one.
    HoldIdle();
    Start();
    ASSERT_TRUE(WaitForEvent(Registration(1)));
    // ... and is back for the first login after the give-back was cut.
    auto logins = std::make_shared<std::atomic<int>>(0);
    server.SetScript(58, [down, giveBackCut, logins, cut](const SimRequest& request) {
        if (*down) {
            if (!*giveBackCut)
                return cut;
            *down = false;
        }
        const int userId = request.IntParam(4) != 0 ? request.IntParam(4) : SimLoginRow{}.userId;
        return SimAnswer::Data(SimLoginRow{}.Elements(7101 + (*logins)++, userId));
    });
    ReleaseIdle();
    ASSERT_TRUE(driver.WaitForAnswers(1, kDeadline));
    EXPECT_TRUE(driver.Answers().front().error) << "the check-in did not go through";

    ASSERT_TRUE(WaitForEvent("unlock document=2201 user=42 session=7001 by=give-back"));
    EXPECT_FALSE(store->Document(2201)->checkedOut);
    EXPECT_EQ(store->Document(2201)->version, 1);
    // The journal records a request once it is answered: the give-back that freed the document comes
    // right after the line above.
    const auto again = [this] {
        const std::vector<SimRequest> giveBacks = server.Journal().RequestsForCode(kStoreUndo);
        return std::any_of(giveBacks.begin(), giveBacks.end(),
                           [](const SimRequest& giveBack) { return giveBack.idSesion >= 7101; });
    };
    EXPECT_TRUE(WaitUntil(again, kDeadline)) << "sent again in the session after the outage";
    EXPECT_EQ(server.Journal().RequestsForCode(kStoreUndo).front().idSesion, 7001) << "the cut one";

    EXPECT_EQ(Terminate(), 0);
}

// A document an editor holds elsewhere: the engine's check-out of it is refused with the holder
// named, the engine keeps nothing of it and the editor's lock stands; once she gives the page
// back, the same command checks the document in.
TEST_F(EngineEndToEndFaults, ACheckOutOfADocumentAnEditorHoldsIsRefusedNamingHer)
{
    LoadStore(R"({"documents": [{"id": 2201, "file": "pagina-2201.indd", "pages": [
        {"id": 3201, "frames": [{"bounds": [36, 36, 400, 90], "text": "Portada"}]}]}]})");
    store->NameUser(9, L"Elena Editora");
    SimRequest editor;
    editor.commandType = 48;
    editor.idUsuario = 9;
    editor.idSesion = 9001;
    editor.params = SimValue::Array({SimValue::Bool(false), SimValue::Bool(true), SimValue::Bool(true), IntsOf({3201})});
    ASSERT_FALSE(store->Answer(editor)->error);
    const SimEngineRequest checkIn = SimEngineRequest::Command(
        101, {SimValue::Array({SimValue::Array({SimValue::Int(3201), IntsOf({}), SimValue::Int(0)})})});
    const std::optional<SimEngineAnswer> refused = RunOne(checkIn);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->runStatus, 3);
    EXPECT_EQ(refused->error,
              (std::pair<int, std::wstring>{5, L"Document 2201 is checked out by Elena Editora (session 9001)"}));
    EXPECT_TRUE(store->Document(2201)->checkedOut);
    EXPECT_EQ(store->Document(2201)->holderSessionId, 9001) << "her lock stands";
    EXPECT_EQ(RequestsFor(kStoreUndo).size(), 0u) << "nothing to give back";
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{});

    SimRequest giveBack = editor;
    giveBack.commandType = 74;
    giveBack.params = SimValue::Array({IntsOf({2201})});
    ASSERT_FALSE(store->Answer(giveBack)->error);
    const SimEngineAnswer done = driver.Send("127.0.0.1", engine, checkIn, 2);
    EXPECT_FALSE(done.error) << Utf16ToUtf8(done.error->second);
    EXPECT_EQ(store->Document(2201)->version, 2);
    EXPECT_FALSE(store->Document(2201)->checkedOut);

    EXPECT_EQ(Terminate(), 0);
}

// A paste whose check-in the server stored but whose answer never came (cut off, or later than
// HOST.IOTimeout): the engine asks the server what it holds, finds the check-in there and answers
// the paste as done. The EIs registered for the pasted boxes stay: the stored version carries them.
class EngineEndToEndLostCheckInAnswer : public EngineEndToEndFaults, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EngineEndToEndLostCheckInAnswer, IsFoundStoredAndThePastedItemsStay)
{
    const std::string lost = GetParam();
    LoadStore(R"({"documents": [
      {"id": 3101, "file": "origen-3101.indd", "pages": [
        {"id": 611, "frames": [{"bounds": [20, 20, 120, 80], "boxId": 41, "ei": 701, "eiType": 120}]}],
       "eis": [{"id": 701, "extraId": 701, "type": 120, "page": 611}]},
      {"id": 3201, "file": "destino-3201.indd", "pages": [{"id": 621}, {"id": 622}]}]})");
    SimAnswer answerLost;
    if (lost == "Cut") {
        answerLost.raw = std::string();
    } else {
        ioTimeoutSeconds = 1;
        answerLost.delay = 3s;
    }
    server.SetScript(kStorePut, [this, answerLost](const SimRequest& request) {
        SimAnswer stored = store->Answer(request).value_or(SimAnswer{});
        SimAnswer answer = answerLost;
        if (!answer.raw)
            answer.data = stored.data;
        return answer;
    });
    const SimEngineRequest paste = SimEngineRequest::Command(
        293, {SimValue::Int(3101), SimValue::Int(3201), IntsOf({622}), SimValue::Array({SimValue::Array({})})});
    ASSERT_TRUE(RunOne(paste));

    const SimEngineAnswer answer = driver.Answers().front();
    EXPECT_EQ(answer.runStatus, 3);
    EXPECT_FALSE(answer.error) << Utf16ToUtf8(answer.error->second);
    EXPECT_EQ(RequestsFor(57).size(), 0u) << "the registration stands";
    const std::optional<SimStoredDocument> target = store->Document(3201);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->version, 2);
    EXPECT_FALSE(target->checkedOut);
    ASSERT_EQ(target->eis.size(), 1u);
    EXPECT_EQ(target->eis[0].eiId, 8001);
    const std::string listing = Listing(3201, 2);
    EXPECT_NE(FrameWith(PageBlock(listing, 2), {"at=20.0,20.0,100.0,60.0"}), "") << listing;

    EXPECT_EQ(Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, EngineEndToEndLostCheckInAnswer, ::testing::Values("Cut", "Late"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
