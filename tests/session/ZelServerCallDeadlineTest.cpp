// The total deadline of a server call and the prompt end of waiting calls, against a silent and a
// trickling simulated server.

#include "session/ZelServerCall.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "WaitUntil.h"
#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"
#include "session/SoapUserContext.h"
#include "session/detail/CallGuard.h"

namespace {

using namespace server_call_test;
using namespace std::chrono_literals;
using ZelServerAccess::detail::CallGuard;

// A busy machine (two cores shared with other work) may run a thread seconds late. A bound on one of
// the product's time limits is the configured limit plus this room, and stays below the next limit
// or server delay that could end the call instead; waits for events have the longer kEventDeadline.
constexpr auto kSchedulingRoom = 10s;

struct StallRow
{
    const char* name;
    SimAnswer answer;
};

std::vector<StallRow> StallRows()
{
    SimAnswer silent = SimAnswer::Data({SimValue::Int(1)});
    silent.delay = 30s;
    SimAnswer trickling = SimAnswer::Data({SimValue::Int(1)});
    trickling.trickle = 150ms;
    return {{"Silent", silent}, {"Trickling", trickling}};
}

class ServerCallDeadlineTest : public ServerCallTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ServerCallDeadlineTest, TheCallEndsAtItsDeadlineWithAClearFault)
{
    HostSettings settings;
    settings.ioTimeout = 20;
    settings.moreHostLines = "CallTimeout=1\n";
    StartServer(settings);
    server_.SetAnswer(TestCommand::kCode, StallRows()[GetParam()].answer);

    const auto start = std::chrono::steady_clock::now();
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
        EXPECT_EQ(command.GetResponse(), nullptr);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // The configured 1 s, with room for a busy machine but well below the 20 s time-out of each read.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 1s + kSchedulingRoom);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    const std::string expected =
        "no complete answer from 127.0.0.1:" + std::to_string(server_.Port()) + " within 1 s (HOST.CallTimeout)";
    EXPECT_NE(reporter_.Reports()[0].faultText.find(expected), std::string::npos) << reporter_.Reports()[0].faultText;

    // The next call gets a fresh connection and its answer.
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Int(2)}));
    ZelServerCall call;
    TestCommand command;
    EXPECT_TRUE(call.Execute(command, nullptr, true));
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerCallDeadlineTest, ::testing::Range<std::size_t>(0, StallRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(StallRows()[info.param].name);
                         });

TEST_F(ServerCallTest, AnAnswerPastItsDeadlineLeavesNoneOfItsFiles)
{
    HostSettings settings;
    settings.moreHostLines = "CallTimeout=1\n";
    StartServer(settings);
    const std::filesystem::path folder = home_.Path() / "downloads";
    std::filesystem::create_directories(folder);
    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());
    const std::string small = RandomBytes(1000, 1);
    const std::string large = RandomBytes(1024 * 1024, 2);
    SimAnswer answer = SimAnswer::Data({SimValue::File("DocumentFile", "first.pdf:1000", small, L"first.pdf"),
                                        SimValue::File("DocumentFile", "second.pdf:1048576", large, L"second.pdf")});
    // The first file and part of the second arrive at once, then the answer trickles.
    answer.trickle = 100ms;
    answer.trickleAfterBytes = 256 * 1024;
    server_.SetAnswer(TestCommand::kCode, answer);

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, &context, true));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// An answer that stops coming part-way (a download that stalls) ends after the connection's read
// time-out, and the call's failure says that nothing came, not that the answer was cut.
TEST_F(ServerCallTest, AStalledAnswerFailsWithNoDataForTheReadTimeOut)
{
    HostSettings settings;
    settings.ioTimeout = 1;
    settings.moreHostLines = "CallTimeout=0\n";
    StartServer(settings);
    SimAnswer stalled = SimAnswer::Data({SimValue::File("DocumentFile", "big.pdf:100000", RandomBytes(100000, 3), L"big.pdf")});
    stalled.trickle = 30s;
    stalled.trickleAfterBytes = 2000;
    server_.SetAnswer(TestCommand::kCode, stalled);
    const std::filesystem::path folder = home_.Path() / "downloads";
    std::filesystem::create_directories(folder);
    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, &context, false));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing of the cut file stays";
    // The count is of the answer's bytes after its HTTP header, whose length varies.
    const std::wstring failure = command.GetCallFailure();
    const std::wstring start = L"no data from 127.0.0.1:" + std::to_wstring(server_.Port()) + L" for 1 s (HOST.IOTimeout), after ";
    ASSERT_EQ(failure.rfind(start, 0), 0u) << Utf16ToUtf8(failure);
    const int bytes = std::stoi(failure.substr(start.size()));
    EXPECT_GT(bytes, 1000);
    EXPECT_LT(bytes, 2001);
    EXPECT_EQ(failure, start + std::to_wstring(bytes) + L" bytes of the answer");
}

TEST_F(ServerCallTest, WaitingCallsEndAtOnceWhenAbandonedAndLaterCallsKeepTheShutDownLimit)
{
    HostSettings settings;
    settings.ioTimeout = 60;
    settings.moreHostLines = "CallTimeout=0\n";
    StartServer(settings);
    SimAnswer silent = SimAnswer::Data({SimValue::Int(1)});
    silent.delay = 30s;
    server_.SetAnswer(TestCommand::kCode, silent);

    auto waiting = std::async(std::launch::async, [] {
        ZelServerCall call;
        TestCommand command;
        return call.Execute(command, nullptr, true);
    });
    ASSERT_EQ(waiting.wait_for(500ms), std::future_status::timeout) << "the call waits for its answer";
    const auto start = std::chrono::steady_clock::now();
    CallGuard::AbandonWaitingCalls();
    // At once: long before the server's 30 s delay or the 60 s time-out of each read could end it.
    ASSERT_EQ(waiting.wait_for(kSchedulingRoom), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSchedulingRoom);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_NE(reporter_.Reports()[0].faultText.find("was ended by the shut-down"), std::string::npos)
        << reporter_.Reports()[0].faultText;

    // Calls made afterwards run, but no longer than the shut-down's limit.
    CallGuard::LimitCallTime(1);
    const auto limited = std::chrono::steady_clock::now();
    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    const auto took = std::chrono::steady_clock::now() - limited;
    EXPECT_GE(took, 900ms) << "the later call was sent and waited";
    EXPECT_LT(took, 1s + kSchedulingRoom) << "the shut-down's 1 s limit, not the server's 30 s delay, ended it";
}

// A loopback port where connections never complete (the backlog is full: further handshakes go
// unanswered) or, with `accepting`, are accepted and then never read from.
class StalledPeer
{
public:
    explicit StalledPeer(bool accepting) : listener_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, accepting ? 4 : 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        if (accepting) {
            accepter_ = std::thread([this] { accepted_ = ::accept(listener_, nullptr, nullptr); });
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            held_.push_back(filler);
        }
        // The first filler fills the queue of a backlog of 0 (the others never complete); once it is
        // connected, no further handshake is answered.
        pollfd connected{held_[0], POLLOUT, 0};
        ::poll(&connected, 1, 10000);
    }

    ~StalledPeer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        if (accepter_.joinable())
            accepter_.join();
        for (const int socket : held_)
            ::close(socket);
        if (accepted_ >= 0)
            ::close(accepted_);
        ::close(listener_);
    }

    int Port() const { return port_; }

    /// Bytes that arrived on the accepted connection and wait unread.
    int BytesWaiting() const
    {
        int waiting = 0;
        const int accepted = accepted_;
        return accepted >= 0 && ::ioctl(accepted, FIONREAD, &waiting) == 0 ? waiting : 0;
    }

private:
    int listener_;
    int port_ = 0;
    std::thread accepter_;
    std::vector<int> held_;
    std::atomic<int> accepted_{-1};
};

class ServerCallAbandonTest : public ServerCallTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ServerCallAbandonTest, AbandoningEndsACallThatWaitsForItsConnectOrToSendItsRequest)
{
    const bool waitsToConnect = GetParam();
    StalledPeer peer(!waitsToConnect);
    ASSERT_GT(peer.Port(), 0);
    // Long time-outs of each step and no call deadline: only the shut-down can end the waits.
    HostSettings settings;
    settings.port = peer.Port();
    settings.connectTimeout = 60;
    settings.ioTimeout = 60;
    settings.moreHostLines = "CallTimeout=0\n";
    WriteClientConfig(home_.Path(), settings);

    auto waiting = std::async(std::launch::async, [waitsToConnect] {
        ZelServerCall call;
        TestCommand command;
        // More than the socket buffers take, even compressed: the send blocks while nobody reads.
        if (!waitsToConnect) {
            const std::string random = RandomBytes(16u << 20);
            std::wstring text(random.size(), L'a');
            for (std::size_t i = 0; i < random.size(); ++i)
                text[i] = static_cast<wchar_t>(L'a' + static_cast<unsigned char>(random[i]) % 26);
            command.SetStringParam(0, text);
        }
        return call.Execute(command, nullptr, true);
    });
    if (!waitsToConnect) {
        // The request has begun to arrive (building and compressing it takes seconds of a busy core).
        ASSERT_TRUE(WaitUntil([&] { return peer.BytesWaiting() > 0 || waiting.wait_for(0s) == std::future_status::ready; },
                              kEventDeadline));
        ASSERT_GT(peer.BytesWaiting(), 0) << "the call ended before its request arrived";
    }
    ASSERT_EQ(waiting.wait_for(700ms), std::future_status::timeout) << "the call waits";
    const auto start = std::chrono::steady_clock::now();
    CallGuard::AbandonWaitingCalls();
    // Ended by the shut-down, not by a step's time-out, however late the machine runs the call's thread.
    const auto stepTimeOut = std::chrono::seconds(std::min(settings.connectTimeout, settings.ioTimeout));
    ASSERT_EQ(waiting.wait_for(stepTimeOut / 2), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSchedulingRoom);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_NE(reporter_.Reports()[0].faultText.find("was ended by the shut-down"), std::string::npos)
        << reporter_.Reports()[0].faultText;
}

INSTANTIATE_TEST_SUITE_P(Waits, ServerCallAbandonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Connect" : "Send");
                         });

/** A server that accepts and never answers the TLS handshake, for HOST.Scheme https and auto. */
class ServerCallSilentHandshakeTest : public ServerCallTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ServerCallSilentHandshakeTest, TheStopEndsAHandshakeAtOnceAndLaterOnesKeepTheShutDownLimit)
{
    StalledPeer peer(true);
    ASSERT_GT(peer.Port(), 0);
    // Each step could wait a minute and the call has no deadline: only the stop ends the wait.
    HostSettings settings;
    settings.port = peer.Port();
    settings.scheme = GetParam();
    settings.connectTimeout = 60;
    settings.ioTimeout = 60;
    settings.moreHostLines = "CallTimeout=0\n";
    WriteClientConfig(home_.Path(), settings);

    // With "auto" the wait is the probe of the scheme, made before the call's own request.
    auto waiting = std::async(std::launch::async, [] {
        ZelServerCall call;
        TestCommand command;
        return call.Execute(command, nullptr, true);
    });
    for (int i = 0; i < 200 && peer.BytesWaiting() == 0; ++i)
        std::this_thread::sleep_for(50ms);
    ASSERT_GT(peer.BytesWaiting(), 0) << "the handshake has begun";
    ASSERT_EQ(waiting.wait_for(300ms), std::future_status::timeout) << "the call waits";
    const auto stopped = std::chrono::steady_clock::now();
    ZelServerCall::EndWaitingCalls(1);
    // Ended by the stop, not by a step's minute, however late the machine runs the call's thread.
    ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kSchedulingRoom);
    const std::string logs = ReadLogs(LogFolder());
    EXPECT_EQ(logs.find("using plain HTTP"), std::string::npos) << "a stopped probe is no reason to leave TLS\n" << logs;

    // A call made after the stop (a logout) ends at the stop's limit, its handshake too.
    const auto later = std::chrono::steady_clock::now();
    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    EXPECT_LT(std::chrono::steady_clock::now() - later, 1s + kSchedulingRoom) << "the stop's 1 s limit ended it";
}

INSTANTIATE_TEST_SUITE_P(Schemes, ServerCallSilentHandshakeTest, ::testing::Values("https", "auto"));

} // namespace
