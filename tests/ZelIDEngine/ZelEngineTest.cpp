// The engine service on real sockets: the listener serving engine requests, its peer filter, the
// registration with the simulated content server, a failed bind and what Stop does with commands
// still waiting; curl as an independent HTTP client.

#include "ZelIDEngine/ZelEngine.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ZelIDEngine/EngineTestSupport.h"
#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelErrorReporter.h"
#include "soapZelIDEngineProxy.h"

namespace {

using namespace std::chrono_literals;
using server_call_test::HostSettings;
using server_call_test::ReadFile;
using server_call_test::RecordingReporter;
using server_call_test::WriteClientConfig;

constexpr int kUnknownCode = 999;
// Half the engine's minute-long time-out of each read: a wait that ended before it was not ended by
// that time-out, however late a busy machine runs the threads.
constexpr auto kBeforeAReadTimesOut = 30s;
constexpr int kRegisterEngineCommand = 102;
constexpr int kUnregisterEngineCommand = 103;

// A port that was free a moment ago on the address.
int FreePort(const char* address = "127.0.0.1")
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    inet_pton(AF_INET, address, &where.sin_addr);
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    socklen_t length = sizeof where;
    getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
    ::close(probe);
    return ntohs(where.sin_port);
}

// An IPv4 address of this machine that is not loopback; none when it has only loopback.
std::optional<std::string> NonLoopbackAddress()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return std::nullopt;
    std::optional<std::string> found;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    freeifaddrs(interfaces);
    return found;
}

// What the engine answered to one EngineExecCommand.
struct EngineAnswer
{
    int status = -1;
    bool hasData = false;
    int commandType = 0;
    int runStatus = -1;
    std::optional<int> errorCode;
    std::wstring errorText;
};

// Sends one EngineExecCommand of `code` to the engine on 127.0.0.1:port, as the server does.
EngineAnswer SendEngineRequest(int port, int code)
{
    ZelIDEngineProxy proxy;
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(port);
    proxy.soap_endpoint = endpoint.c_str();
    proxy.recv_timeout = 30;
    proxy.send_timeout = 30;
    vys__CRequest* request = soap_new_vys__CRequest(&proxy);
    request->mCommandType = code;
    ide__EngineExecCommandResponse result{};
    EngineAnswer answer;
    answer.status = proxy.EngineExecCommand(request, result);
    if (answer.status != SOAP_OK || result.data == nullptr)
        return answer;
    answer.hasData = true;
    answer.commandType = result.data->mCommandType;
    answer.runStatus = result.data->mRunStatus;
    if (result.data->mError != nullptr && result.data->mError->__sizeitem == 2) {
        answer.errorCode = result.data->mError->GetInt(0);
        answer.errorText = result.data->mError->GetString(1);
    }
    return answer;
}

// A TCP connection from `from` (any local address when empty) to address:port; -1 on failure.
int Connect(const std::string& address, int port, const std::string& from = {})
{
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{5, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (!from.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (::bind(connection, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(connection);
            return -1;
        }
    }
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    if (::connect(connection, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(connection);
        return -1;
    }
    return connection;
}

// A raw "ide:EngineExecCommand" envelope; the SOAP header asks for a compressed answer when set.
std::string Envelope(int code, std::optional<bool> compressedResponse = std::nullopt,
                     const std::string& element = "ide:EngineExecCommand")
{
    std::string header;
    if (compressedResponse) {
        header = std::string("<SOAP-ENV:Header><h:sessionid>0</h:sessionid><h:compresedResponse>") +
                 (*compressedResponse ? "true" : "false") +
                 "</h:compresedResponse><h:userId>0</h:userId></SOAP-ENV:Header>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:vys=\"urn:kelstream-types\" xmlns:h=\"urn:kelstream-header\" xmlns:ide=\"urn:kelstream-engine\">" +
           header +
           "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://www.w3.org/2003/05/soap-encoding\"><" + element +
           "><command xsi:type=\"vys:CRequest\"><mIdSesion>0</mIdSesion><mIdUsuario>0</mIdUsuario><mCommandType>" +
           std::to_string(code) +
           "</mCommandType><mTransaction>0</mTransaction><mTransactionId>0</mTransactionId>"
           "<mSessionNeeded>true</mSessionNeeded><mIsQueued>false</mIsQueued><mQueuedCommandId>0</mQueuedCommandId>"
           "<mNonOwnedTransaction>false</mNonOwnedTransaction></command></" +
           element + "></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
}

// Runs a program without a shell, its standard output into `output`; its exit status.
int RunProgram(std::vector<std::string> arguments, const std::filesystem::path& output)
{
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/**
    A host with the engine idle task, a profile folder as $HOME whose configuration points the
    server calls at the simulated content server, and a recording error reporter. StartEngine makes
    and starts an engine; the fixture stops it before the host goes.
*/
class EngineServiceTest : public engine_test::EngineTest
{
protected:
    EngineServiceTest()
    {
        std::signal(SIGPIPE, SIG_IGN);
        home_.UseAsHome();
        ZelErrorReporter::Register(&reporter_);
    }

    ~EngineServiceTest() override
    {
        engine_.reset();
        ZelErrorReporter::Register(nullptr);
        server_.Stop();
    }

    // Starts the simulated server and points the configuration at it.
    void StartServer()
    {
        ASSERT_TRUE(server_.Start()) << server_.ErrorText();
        HostSettings settings;
        settings.port = server_.Port();
        WriteClientConfig(home_.Path(), settings);
    }

    static ZelEngine::Settings ListenerSettings(int port, std::string host = "127.0.0.1", std::string serverHost = {})
    {
        ZelEngine::Settings settings;
        settings.engineMode = true;
        settings.host = std::move(host);
        settings.port = port;
        settings.serverHost = std::move(serverHost);
        return settings;
    }

    ZelEngine& StartEngine(ZelEngine::Settings settings)
    {
        engine_ = std::make_unique<ZelEngine>(std::move(settings));
        engine_->Start();
        return *engine_;
    }

    // Keeps the host's idle passes going until the future is ready.
    template <class T>
    T PumpUntil(std::future<T>& answer)
    {
        Pump([&] { return answer.wait_for(0s) == std::future_status::ready; });
        return answer.get();
    }

    // The index of the first log line holding `text`; npos when there is none.
    std::size_t LogPosition(const std::string& text) const { return Logs().find(text); }

    RecordingReporter reporter_;
    SimulatedServer server_;
    std::unique_ptr<ZelEngine> engine_;
};

TEST_F(EngineServiceTest, UnknownCodeIsAnsweredAtOnceWithSuccessAndNoData)
{
    const int port = FreePort();
    StartEngine(ListenerSettings(port));
    const EngineAnswer answer = SendEngineRequest(port, kUnknownCode);
    EXPECT_EQ(answer.status, SOAP_OK);
    EXPECT_FALSE(answer.hasData);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Starting Engine"), std::string::npos);
    EXPECT_NE(logs.find("Listen on 127.0.0.1:" + std::to_string(port)), std::string::npos);
}

TEST_F(EngineServiceTest, ConcurrentRequestsAreQueuedAndRunOneAtATimeInArrivalOrder)
{
    const int port = FreePort();
    StartEngine(ListenerSettings(port));
    auto first = std::async(std::launch::async, [port] { return SendEngineRequest(port, 101); });
    ASSERT_TRUE(WaitUntil([] { return ZelEngineCommangManager::GetInstance().HasWaiting(); }, kEventDeadline));
    auto second = std::async(std::launch::async, [port] { return SendEngineRequest(port, 236); });
    std::this_thread::sleep_for(300ms);
    // Nothing runs without the main thread: both wait in the queue.
    EXPECT_EQ(first.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(second.wait_for(0s), std::future_status::timeout);

    const EngineAnswer answers[] = {PumpUntil(first), PumpUntil(second)};
    const int codes[] = {101, 236};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(answers[i].status, SOAP_OK);
        ASSERT_TRUE(answers[i].hasData);
        EXPECT_EQ(answers[i].commandType, codes[i]);
        EXPECT_EQ(answers[i].runStatus, 3);
        // Without parameters: 101 has nothing to fetch; 236 fetches document 0 without a session.
        EXPECT_EQ(answers[i].errorCode, codes[i] == 101 ? 36 : 66);
        // 236's fetch reaches no server: the text names why.
        EXPECT_EQ(Utf16ToUtf8(answers[i].errorText), codes[i] == 101
                                                         ? "no page, document or third-set id to fetch documents for"
                                                         : "Connection refused: connect failed in tcp_connect()");
    }
    const std::size_t ran101 = LogPosition("what(): no page, document or third-set id to fetch documents for");
    const std::size_t ran236 = LogPosition("error_code: 66");
    ASSERT_NE(ran101, std::string::npos);
    ASSERT_NE(ran236, std::string::npos);
    EXPECT_LT(ran101, ran236);
}

// exit() without the orderly shut-down (as Xlib's default X error handler calls it), with the
// process-wide engine started and the command queue first used after it: the tear-down of static
// objects must not reach an object already gone (the queue was freed twice before).
TEST_F(EngineServiceTest, ExitWithTheProcessWideEngineRunningEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ZelEngine::GetInstance().Start();
            ZelEngineCommangManager::GetInstance().HasWaiting();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineServiceTest, StopAnswersACommandStillWaitingAndEndsWithinItsBound)
{
    const int port = FreePort();
    ZelEngine& engine = StartEngine(ListenerSettings(port));
    auto waiting = std::async(std::launch::async, [port] { return SendEngineRequest(port, 202); });
    ASSERT_TRUE(WaitUntil([] { return ZelEngineCommangManager::GetInstance().HasWaiting(); }, kEventDeadline));
    ASSERT_EQ(waiting.wait_for(0s), std::future_status::timeout);

    // The command waits for the host's main thread, which does not run it: only the stop answers it.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { engine.Stop(); }));
    ASSERT_EQ(waiting.wait_for(kEventDeadline), std::future_status::ready);
    const EngineAnswer answer = waiting.get();
    EXPECT_EQ(answer.status, SOAP_OK);
    ASSERT_TRUE(answer.hasData);
    EXPECT_EQ(answer.commandType, 202);
    EXPECT_EQ(answer.errorCode, 36);
    EXPECT_EQ(answer.errorText, L"Engine stopping");
    EXPECT_EQ(answer.runStatus, 0);
    EXPECT_NE(Logs().find("Stop Engine"), std::string::npos);

    // The listener is gone and a second Stop changes nothing.
    EXPECT_EQ(Connect("127.0.0.1", port), -1);
    engine.Stop();
}

TEST_F(EngineServiceTest, StopWakesAnIdleConnectionThatSentNothing)
{
    const int port = FreePort();
    ZelEngine& engine = StartEngine(ListenerSettings(port));
    const int idle = Connect("127.0.0.1", port);
    ASSERT_GE(idle, 0);
    std::this_thread::sleep_for(100ms);
    const auto stopping = std::chrono::steady_clock::now();
    engine.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, kBeforeAReadTimesOut) << "the stop, not the read's time-out";
    char byte = 0;
    EXPECT_LE(::recv(idle, &byte, 1, 0), 0) << "the connection was shut down";
    ::close(idle);
}

TEST_F(EngineServiceTest, BindFailureLogsStopsAndAsksTheHostToQuitWithCodeThree)
{
    const int port = FreePort();
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(::listen(holder, 4), 0);

    ZelEngine& engine = StartEngine(ListenerSettings(port));
    EXPECT_TRUE(host_->GetJournal().Contains(
        "loop", "quit request 3: the engine cannot listen on 127.0.0.1:" + std::to_string(port)));
    engine.Stop();
    const std::size_t starting = LogPosition("Starting Engine");
    const std::size_t bindError = LogPosition("[ERROR]");
    const std::size_t stopped = LogPosition("Stop Engine");
    ASSERT_NE(starting, std::string::npos);
    ASSERT_NE(bindError, std::string::npos) << Logs();
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_LT(starting, bindError);
    EXPECT_LT(bindError, stopped);
    EXPECT_NE(Logs().find("bind", bindError), std::string::npos);
    EXPECT_EQ(Logs().find("Listen on"), std::string::npos);
    ::close(holder);
}

TEST_F(EngineServiceTest, RefusesAPeerThatIsNeitherLoopbackNorTheServerUnread)
{
    const std::optional<std::string> address = NonLoopbackAddress();
    if (!address)
        GTEST_SKIP() << "this machine has no non-loopback IPv4 address";
    const std::string request = Envelope(kUnknownCode);
    // The host the engine registers (its listening address) is what the server names.
    const std::string post = "POST / HTTP/1.1\r\nHost: 0.0.0.0\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                             "Content-Length: " + std::to_string(request.size()) + "\r\nConnection: close\r\n\r\n" + request;
    // The bytes a connection gets back for the request; empty when it was closed unanswered.
    const auto exchange = [&](int port) {
        const int connection = Connect(*address, port, *address);
        EXPECT_GE(connection, 0);
        if (connection < 0)
            return std::string();
        ::send(connection, post.data(), post.size(), MSG_NOSIGNAL);
        std::string answer;
        char buffer[4096];
        for (ssize_t got; (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
        ::close(connection);
        return answer;
    };

    struct Row {
        std::string serverHost;
        bool served;
    };
    for (const Row& row : {Row{"", false}, Row{*address, true}}) {
        SCOPED_TRACE(row.serverHost);
        const int port = FreePort("0.0.0.0");
        ZelEngine& engine = StartEngine(ListenerSettings(port, "0.0.0.0", row.serverHost));
        const std::string answer = exchange(port);
        if (row.served) {
            EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        } else {
            EXPECT_EQ(answer, "");
            EXPECT_NE(Logs().find("[WARN] Refused engine connection from " + *address), std::string::npos) << Logs();
        }
        // The loopback interface is always served.
        EXPECT_EQ(SendEngineRequest(port, kUnknownCode).status, SOAP_OK);
        engine.Stop();
    }
}

// How many log lines hold the text.
std::size_t CountLines(const std::string& logs, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = logs.find(text); at != std::string::npos; at = logs.find(text, at + 1))
        ++count;
    return count;
}

TEST_F(EngineServiceTest, AllowedPeersAreServedFromAnotherAddressAndAFloodOfRefusalsWritesAFewLines)
{
    const std::optional<std::string> address = NonLoopbackAddress();
    if (!address)
        GTEST_SKIP() << "this machine has no non-loopback IPv4 address";
    const std::string request = Envelope(kUnknownCode);
    const std::string post = raw_http::Post("Content-Type: application/soap+xml; charset=utf-8\r\n", request);
    // The answer a connection from the address gets; empty when it was closed unanswered.
    const auto exchange = [&](int port) {
        const int connection = Connect(*address, port, *address);
        EXPECT_GE(connection, 0);
        if (connection < 0)
            return std::string();
        raw_http::SendAll(connection, post);
        std::string answer = raw_http::ReadAnswer(connection, 5s);
        ::close(connection);
        return answer;
    };

    // Listed by address: served from the second address.
    ZelEngine::Settings allowed = ListenerSettings(FreePort("0.0.0.0"), "0.0.0.0");
    allowed.allowedPeers = {"198.51.100.1", *address};
    ZelEngine& served = StartEngine(allowed);
    EXPECT_EQ(raw_http::Status(exchange(allowed.port)), 200);
    served.Stop();

    // Not listed: 10,000 connections from the address are refused and logged in at most a few lines.
    const int port = FreePort("0.0.0.0");
    ZelEngine& engine = StartEngine(ListenerSettings(port, "0.0.0.0"));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> flooders;
    std::atomic<int> refused{0};
    for (int t = 0; t < 4; ++t) {
        flooders.emplace_back([&] {
            for (int i = 0; i < 2500; ++i) {
                const int connection = Connect(*address, port, *address);
                if (connection < 0)
                    continue;
                char byte = 0;
                // Closed by the engine without a byte.
                refused += ::recv(connection, &byte, 1, 0) == 0;
                ::close(connection);
            }
        });
    }
    for (std::thread& flooder : flooders)
        flooder.join();
    EXPECT_EQ(refused, 10000);
    EXPECT_EQ(raw_http::Status(exchange(port)), 0) << "still refused";
    EXPECT_EQ(SendEngineRequest(port, kUnknownCode).status, SOAP_OK) << "loopback still served";
    engine.Stop();
    std::cout << "10,000 refused connections took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
              << " ms\n";
    const std::string logs = Logs();
    const std::size_t lines = CountLines(logs, "[WARN] Refused engine connection from " + *address);
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, 2u) << logs.substr(0, 2000);
    EXPECT_NE(logs.find("ZelENGINE.AllowedPeers"), std::string::npos);
}

TEST_F(EngineServiceTest, BadRequestsGetAPromptFaultAndRunNothing)
{
    const int port = FreePort();
    ZelEngine::Settings settings = ListenerSettings(port);
    settings.maxRequestBytes = 1u << 20;
    StartEngine(settings);

    // Code 202 waits for the host's main thread: a bad request that reached the handler would
    // not be answered at once, and would be run by the pump at the end (each run of an empty 202
    // logs its "Invalid data" once).
    const std::string good = Envelope(202);
    std::string mismatched = good;
    mismatched.replace(mismatched.find("</command>"), 10, "</wrong>");
    std::string badUtf8 = good;
    badUtf8.insert(badUtf8.find("</mTransaction>"), "\xff\xfe");
    const std::string rawDeflate = raw_http::Gzip(good).substr(10);
    std::string corruptGzip = raw_http::Gzip(good);
    corruptGzip[corruptGzip.size() / 2] ^= 0x55;
    corruptGzip[corruptGzip.size() / 2 + 1] ^= 0x55;
    const std::string overLimit = good + std::string((1u << 20) + 1 - good.size(), ' ');
    const std::string soap = "Content-Type: application/soap+xml; charset=utf-8\r\n";
    const std::string chunkedOver = raw_http::Chunked(soap, overLimit);

    struct Row {
        const char* name;
        std::string request;
        int status;
        const char* says;
        bool halfClose = false;
    };
    const Row rows[] = {
        {"mismatched end tag", raw_http::Post(soap, mismatched), 400, "not well-formed"},
        {"text after the root", raw_http::Post(soap, good + "<more/>"), 400, "not well-formed"},
        {"invalid UTF-8", raw_http::Post(soap, badUtf8), 400, ""},
        {"document type declaration", raw_http::Post(soap, "<!DOCTYPE x [<!ENTITY a \"b\">]>" + good.substr(good.find("<SOAP-ENV:Envelope"))), 400, ""},
        {"truncated body",
         "POST / HTTP/1.1\r\n" + soap + "Content-Length: " + std::to_string(good.size()) + "\r\n\r\n" +
             good.substr(0, good.size() / 2),
         400, "ended before", true},
        {"raw deflate labelled deflate", raw_http::Post(soap + "Content-Encoding: deflate\r\n", rawDeflate), 400, "decoded"},
        {"corrupt gzip", raw_http::Post(soap + "Content-Encoding: gzip\r\n", corruptGzip), 400, "decoded"},
        {"unknown coding", raw_http::Post(soap + "Content-Encoding: br\r\n", good), 415, "br"},
        {"one byte over the limit", raw_http::Post(soap, overLimit), 413, "longer"},
        {"chunked, one byte over the limit", chunkedOver, 413, "longer"},
        // The whole declared body has come, its root never closed: judged at once, not held until
        // the read time-out.
        {"root element never closed", raw_http::Post(soap, good.substr(0, good.find("</SOAP-ENV:Body>"))), 400,
         "not well-formed XML: the element \"SOAP-ENV:Body\" is not closed"},
        // Nor when no root element ever came.
        {"declaration and no root element", raw_http::Post(soap, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 400,
         "the request body holds no root element"},
        {"a comment and no root element", raw_http::Post(soap, "<!-- nothing -->"), 400,
         "the request body holds no root element"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = raw_http::Exchange(port, row.request, kBeforeAReadTimesOut, row.halfClose);
        // Before the 120 s deadline of a request and the minute of a read could end it, however busy
        // the machine; a request that reached the handler would not be answered at all before the pump.
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBeforeAReadTimesOut) << "answered before the time-outs";
        EXPECT_EQ(raw_http::Status(answer), row.status) << answer.substr(0, 600);
        EXPECT_NE(answer.find("Fault"), std::string::npos) << answer.substr(0, 600);
        EXPECT_NE(answer.find(row.says), std::string::npos) << answer.substr(0, 600);
        EXPECT_EQ(SendEngineRequest(port, kUnknownCode).status, SOAP_OK) << "a good request is served afterwards";
    }

    // One good request of code 202 runs once: nothing of the bad ones is waiting.
    auto waiting = std::async(std::launch::async, [port] { return SendEngineRequest(port, 202); });
    EXPECT_EQ(PumpUntil(waiting).status, SOAP_OK);
    EXPECT_EQ(CountLines(Logs(), "Invalid data"), 1u) << Logs();
}

TEST_F(EngineServiceTest, WebPageRequestsAreRefusedWith403BeforeAnyHandlerRuns)
{
    const int port = FreePort();
    ZelEngine::Settings settings = ListenerSettings(port);
    settings.allowedPeers = {"192.0.2.10"};
    StartEngine(settings);

    // Code 202 waits for the host's main thread: nothing is pumped here.
    const std::string body = Envelope(202);
    const std::string soap = "Content-Type: application/soap+xml; charset=utf-8\r\n";
    const std::string at = ":" + std::to_string(port) + "\r\n";
    struct Row {
        const char* name;
        std::string headers;
        const char* says;
    };
    const Row refused[] = {
        {"a web page's form post", "Content-Type: text/plain\r\nOrigin: http://evil.example\r\nHost: evil.example\r\n",
         "Origin"},
        {"an Origin header alone", soap + "Origin: http://evil.example\r\nHost: 127.0.0.1" + at, "Origin"},
        {"a content type that is no SOAP message", "Content-Type: text/plain\r\nHost: 127.0.0.1" + at, "text/plain"},
        {"a foreign host name", soap + "Host: evil.example" + at, "evil.example"},
        {"an address that is no allowed peer", soap + "Host: 192.0.2.11" + at, "192.0.2.11"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        const std::string answer = raw_http::Exchange(port, raw_http::Post(row.headers, body), 5s);
        EXPECT_EQ(raw_http::Status(answer), 403) << answer.substr(0, 600);
        EXPECT_NE(answer.find(row.says), std::string::npos) << answer.substr(0, 600);
    }
    // The engine's own host and the allowed peers' names are hosts of this listener.
    const std::string served[] = {soap + "Host: 127.0.0.1" + at, soap + "Host: LOCALHOST\r\n",
                                  soap + "Host: 192.0.2.10" + at, soap};
    for (const std::string& headers : served) {
        SCOPED_TRACE(headers);
        const std::string answer = raw_http::Exchange(port, raw_http::Post(headers, Envelope(kUnknownCode)), 5s);
        EXPECT_EQ(raw_http::Status(answer), 200) << answer.substr(0, 600);
    }

    // Each refusal came from the guard, before the body was read: a request of code 202 that
    // reached the handler would have waited for the host's main thread instead.
    EXPECT_EQ(CountLines(Logs(), "engine: refused a request with HTTP 403"), std::size(refused)) << Logs();
}

TEST_F(EngineServiceTest, SilentAndSlowConnectionsAreCutAtTheRequestDeadlineAndTheCapHolds)
{
    const int port = FreePort();
    ZelEngine::Settings settings = ListenerSettings(port);
    settings.requestDeadline = 1;
    settings.maxConnections = 4;
    StartEngine(settings);

    // 14 connections that send nothing: each is closed at the 1 s deadline (the engine's per-read
    // time-out is a minute), so the good request waits a few rounds of them at most.
    std::vector<int> idle;
    for (int i = 0; i < 14; ++i) {
        const int connection = raw_http::Connect(port);
        ASSERT_GE(connection, 0);
        idle.push_back(connection);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendEngineRequest(port, kUnknownCode).status, SOAP_OK);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, kBeforeAReadTimesOut) << "the idle connections went at the deadline, not the read's time-out";
    EXPECT_GE(waited, 1s) << "the cap made it wait";
    for (const int connection : idle) {
        EXPECT_TRUE(raw_http::ClosedByPeerWithin(connection, 3s)) << "closed by the engine";
        ::close(connection);
    }
    EXPECT_NE(Logs().find("connections open, new ones wait"), std::string::npos);

    // The header at once, then one byte of the body every 200 ms: cut at the deadline, not at the
    // per-read time-out, with an answer that says so.
    const std::string request = raw_http::Post("Content-Type: application/soap+xml\r\n", Envelope(kUnknownCode));
    const std::size_t bodyStart = request.find("\r\n\r\n") + 4;
    const int slow = raw_http::Connect(port);
    ASSERT_GE(slow, 0);
    const auto slowStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(raw_http::SendAll(slow, std::string_view(request).substr(0, bodyStart)));
    bool cut = false;
    for (std::size_t i = bodyStart;
         i < request.size() && !cut && std::chrono::steady_clock::now() - slowStart < kBeforeAReadTimesOut; ++i) {
        if (!raw_http::SendAll(slow, std::string_view(request).substr(i, 1)))
            break;
        pollfd wait{slow, POLLIN, 0};
        cut = ::poll(&wait, 1, 200) > 0;
    }
    const auto held = std::chrono::steady_clock::now() - slowStart;
    const std::string answer = raw_http::ReadAnswer(slow, 2s);
    ::close(slow);
    EXPECT_TRUE(cut);
    EXPECT_GE(held, 700ms);
    EXPECT_LT(held, kBeforeAReadTimesOut) << "cut at the deadline, not the read's time-out";
    EXPECT_EQ(raw_http::Status(answer), 400) << answer;
    EXPECT_NE(answer.find("did not arrive within 1 seconds"), std::string::npos) << answer;
}

TEST_F(EngineServiceTest, ConnectionsThatSendNothingGiveTheirPlaceUpAtTheFirstByteDeadline)
{
    const int port = FreePort();
    ZelEngine::Settings settings = ListenerSettings(port);
    settings.requestDeadline = 600;
    settings.firstByteDeadline = 1;
    settings.maxConnections = 4;
    StartEngine(settings);

    // One connection has begun its request; eight more send nothing and take every other slot.
    const std::string request = raw_http::Post("Content-Type: application/soap+xml\r\n", Envelope(kUnknownCode));
    const int begun = raw_http::Connect(port);
    ASSERT_GE(begun, 0);
    ASSERT_TRUE(raw_http::SendAll(begun, std::string_view(request).substr(0, 10)));
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i) {
        const int connection = raw_http::Connect(port);
        ASSERT_GE(connection, 0);
        idle.push_back(connection);
    }
    // A legitimate request is served after a few rounds of the first-byte deadline, not the request
    // deadline of ten minutes nor the minute of a read.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendEngineRequest(port, kUnknownCode).status, SOAP_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBeforeAReadTimesOut);
    for (const int connection : idle) {
        EXPECT_TRUE(raw_http::ClosedByPeerWithin(connection, kEventDeadline)) << "closed by the engine";
        ::close(connection);
    }
    // The connection that had begun is still waited for, and served when the rest comes.
    ASSERT_TRUE(raw_http::SendAll(begun, std::string_view(request).substr(10)));
    const std::string answer = raw_http::ReadAnswer(begun, kEventDeadline);
    ::close(begun);
    EXPECT_EQ(raw_http::Status(answer), 200) << answer.substr(0, 600);
}

// Other local peers holding every slot they can get (silent connections, kept until the first-byte
// deadline of ten minutes) neither starve the content server's own address nor take more than their
// share each: of 8 slots, 2 stay the server's and each other address holds 1 of the remaining 6.
TEST_F(EngineServiceTest, PeersHoldingSlotsKeepToTheirShareAndNeverStarveTheServer)
{
    const int port = FreePort();
    ZelEngine::Settings settings = ListenerSettings(port, "127.0.0.1", "127.0.0.1");
    settings.maxConnections = 8;
    settings.firstByteDeadline = 600;
    settings.requestDeadline = 1200;
    StartEngine(settings);

    // 127.0.0.2 asks twice, then 127.0.0.3 to 127.0.0.8 once each; each waits until the engine has
    // taken its connection in, so that they are taken in this order.
    std::vector<int> held;
    std::vector<int> closed;
    const auto open = [&](const std::string& from) {
        const int connection = Connect("127.0.0.1", port, from);
        EXPECT_GE(connection, 0) << from;
        return connection;
    };
    held.push_back(open("127.0.0.2"));
    const int secondOfAPeer = open("127.0.0.2");
    EXPECT_TRUE(raw_http::ClosedByPeerWithin(secondOfAPeer, 10s)) << "a second slot of one address is refused";
    closed.push_back(secondOfAPeer);
    for (int last = 3; last <= 7; ++last)
        held.push_back(open("127.0.0." + std::to_string(last)));
    const int beyondTheOthersSlots = open("127.0.0.8");
    EXPECT_TRUE(raw_http::ClosedByPeerWithin(beyondTheOthersSlots, 10s)) << "the others' six slots are taken";
    closed.push_back(beyondTheOthersSlots);

    // The server's address is served at once, twice at the same time, while the others hold on.
    const auto start = std::chrono::steady_clock::now();
    auto first = std::async(std::launch::async, [port] { return SendEngineRequest(port, kUnknownCode); });
    auto second = std::async(std::launch::async, [port] { return SendEngineRequest(port, kUnknownCode); });
    EXPECT_EQ(first.get().status, SOAP_OK);
    EXPECT_EQ(second.get().status, SOAP_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kEventDeadline) << "not after the others' first-byte deadline";
    for (const int connection : held) {
        pollfd wait{connection, POLLIN, 0};
        EXPECT_EQ(::poll(&wait, 1, 0), 0) << "a connection within its share is still held";
        ::close(connection);
    }
    for (const int connection : closed)
        ::close(connection);
    EXPECT_NE(Logs().find("[WARN] engine: 127.0.0.2 holds its share of the connections; a further one is closed"),
              std::string::npos)
        << Logs();
}

TEST_F(EngineServiceTest, CurlGetsAnswersFaultsAndCompressionFromTheEngine)
{
    if (::access("/usr/bin/curl", X_OK) != 0)
        GTEST_SKIP() << "curl is not installed";
    const int port = FreePort();
    StartEngine(ListenerSettings(port));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";

    struct Row {
        const char* name;
        std::string body;
        bool compressed;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    const Row rows[] = {
        {"unknown code", Envelope(kUnknownCode), false, {"HTTP/1.1 200", "ide:EngineExecCommandResponse"},
         {"Content-Encoding", "Fault"}},
        {"compressed answer", Envelope(kUnknownCode, true), true,
         {"HTTP/1.1 200", "Content-Encoding:", "ide:EngineExecCommandResponse"}, {}},
        {"header without compression", Envelope(kUnknownCode, false), true,
         {"HTTP/1.1 200", "ide:EngineExecCommandResponse"}, {"Content-Encoding"}},
        {"bogus element", Envelope(kUnknownCode, std::nullopt, "ide:NoSuchOperation"), false,
         {"SOAP-ENV:Fault"}, {"ide:EngineExecCommandResponse"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path body = home_.Path() / "request.xml";
        const std::filesystem::path output = home_.Path() / "answer.txt";
        TestTemporaryHome::WriteFile(body, row.body);
        std::vector<std::string> arguments = {"/usr/bin/curl", "-s", "-i", "--max-time", "20", "-H",
                                              "Content-Type: application/soap+xml; charset=utf-8",
                                              "--data-binary", "@" + body.string()};
        if (row.compressed)
            arguments.push_back("--compressed");
        arguments.push_back(url);
        ASSERT_EQ(RunProgram(arguments, output), 0);
        const std::string answer = ReadFile(output);
        for (const std::string& part : row.expected)
            EXPECT_NE(answer.find(part), std::string::npos) << part << " in\n" << answer;
        for (const std::string& part : row.absent)
            EXPECT_EQ(answer.find(part), std::string::npos) << part << " in\n" << answer;
    }
}

TEST_F(EngineServiceTest, EachConnectedNoticeRegistersAnewAndStopUnregistersTheLatestId)
{
    StartServer();
    int nextId = 1;
    server_.SetScript(kRegisterEngineCommand, [&nextId](const SimRequest&) {
        return SimAnswer::Data({SimValue::Int(nextId++)});
    });
    const int port = FreePort();
    ZelEngine& engine = StartEngine(ListenerSettings(port));

    engine.OnConnected();
    EXPECT_EQ(engine.GetEngineId(), 1);
    engine.OnServeError();
    engine.OnConnected();
    EXPECT_EQ(engine.GetEngineId(), 2);
    engine.Stop();

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].commandType, kRegisterEngineCommand);
        ASSERT_TRUE(requests[i].params.has_value());
        ASSERT_GE(requests[i].params->items.size(), 3u);
        EXPECT_EQ(requests[i].params->items[0].number, 0);
        EXPECT_EQ(requests[i].params->items[1].text, L"127.0.0.1");
        EXPECT_EQ(requests[i].params->items[2].number, port);
    }
    EXPECT_EQ(requests[2].commandType, kUnregisterEngineCommand);
    ASSERT_TRUE(requests[2].params.has_value());
    ASSERT_GE(requests[2].params->items.size(), 1u);
    EXPECT_EQ(requests[2].params->items[0].number, 2);
    const std::string logs = Logs();
    EXPECT_LT(logs.find("Registered engine id: 1"), logs.find("Registered engine id: 2"));
    EXPECT_NE(logs.find("Unregistered engine id: 2"), std::string::npos);
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(EngineServiceTest, StopUnregistersOnlyARegistrationThatSucceeded)
{
    StartServer();
    server_.SetAnswer(kRegisterEngineCommand, SimAnswer::Error(36, L"engines are not wanted here"));
    const int port = FreePort();

    // No connected notice: nothing to unregister.
    StartEngine(ListenerSettings(port)).Stop();
    EXPECT_EQ(server_.Journal().Size(), 0u);

    // A refused registration: the engine counts as connected, yet nothing is unregistered.
    ZelEngine& refused = StartEngine(ListenerSettings(FreePort()));
    refused.OnConnected();
    EXPECT_EQ(refused.GetEngineId(), 0);
    refused.Stop();
    EXPECT_EQ(server_.Journal().CountForCode(kRegisterEngineCommand), 1);
    EXPECT_EQ(server_.Journal().CountForCode(kUnregisterEngineCommand), 0);
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the refusal goes to the error reporter";
    EXPECT_EQ(reporter_.Reports()[0].code, 36);
}

// A listener on every interface registers the local address of its route to the server: the
// server cannot call "0.0.0.0" back.
TEST_F(EngineServiceTest, AListenerOnEveryInterfaceRegistersTheAddressThatLeadsToTheServer)
{
    StartServer();
    server_.SetAnswer(kRegisterEngineCommand, SimAnswer::Data({SimValue::Int(4)}));
    const int port = FreePort("0.0.0.0");
    ZelEngine& engine = StartEngine(ListenerSettings(port, "0.0.0.0"));

    engine.OnConnected();
    EXPECT_EQ(engine.GetEngineId(), 4);
    engine.Stop();

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_GE(requests.size(), 1u);
    ASSERT_EQ(requests[0].commandType, kRegisterEngineCommand);
    ASSERT_TRUE(requests[0].params.has_value());
    ASSERT_GE(requests[0].params->items.size(), 3u);
    const std::wstring registered = requests[0].params->items[1].text;
    EXPECT_TRUE(registered == L"127.0.0.1" || registered == L"::1")
        << "the loopback address the server is reached by, not " << std::string(registered.begin(), registered.end());
    EXPECT_EQ(requests[0].params->items[2].number, port);
}

} // namespace
