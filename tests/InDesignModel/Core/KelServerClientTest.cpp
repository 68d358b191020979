// The server client's own rules: the pause between re-logins, the host macro of preference texts,
// and the listener list while the reverse-channel thread notifies. The listener cases run the real
// channel against a server whose port refuses every connection, so that the thread keeps trying
// to log in and tells its listeners of each attempt.

#include "InDesignModel/Core/KelServerClient.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "InDesignModel/Core/ServerClientTestSupport.h"
#include "session/ZelServerCall.h"
#include "testing/SimListenSocket.h"
#include "WaitUntil.h"

namespace {

using namespace server_client_test;
using namespace std::chrono_literals;

TEST(KelServerClientReloginDelayTest, DoublesFromOneTenthOfASecondUpToTenSeconds)
{
    const struct
    {
        int failures;
        long long milliseconds;
    } rows[] = {
        {1, 100}, {2, 200}, {3, 400}, {4, 800}, {5, 1600}, {6, 3200}, {7, 6400}, {8, 10000}, {9, 10000},
        {40, 10000}, {1000000, 10000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KelServerClient::ReloginDelay(row.failures).count(), row.milliseconds) << row.failures << " failures";
}

TEST(KelServerClientReloginDelayTest, JitterTakesUpToAQuarterOffAndNeverPassesTheBound)
{
    const struct
    {
        int failures;
        double jitter;
        long long milliseconds;
    } rows[] = {
        {1, 0.0, 100}, {1, 0.5, 88}, {1, 1.0, 75}, {4, 0.0, 800}, {4, 0.25, 750},
        {30, 0.0, 10000}, {30, 0.999, 7503}, {30, 1.0, 7500}, {30, -1.0, 10000}, {30, 7.0, 7500},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KelServerClient::JitteredReloginDelay(row.failures, row.jitter).count(), row.milliseconds)
            << row.failures << " failures, jitter " << row.jitter;
}

class KelServerClientTest : public ServerClientTest
{
protected:
    // A server that is bound but not listening: every login attempt fails at once.
    void StartRefusingServer(const std::string& host = "127.0.0.1")
    {
        server_call_test::HostSettings settings;
        settings.host = host;
        SimServerOptions options;
        options.listen = false;
        StartServer(settings, options);
    }
};

TEST_F(KelServerClientTest, ExpandHostMacroReplacesEveryOccurrenceWithTheConfiguredHost)
{
    StartRefusingServer("zel.example.org");
    const struct
    {
        const wchar_t* text;
        const wchar_t* expanded;
    } rows[] = {
        {L"", L""},
        {L"http://%ZelHOST%/formulas", L"http://zel.example.org/formulas"},
        {L"http://%ZelHOST%:8080/f?origen=%ZelHOST%", L"http://zel.example.org:8080/f?origen=zel.example.org"},
        {L"%ZelHOST%%ZelHOST%", L"zel.example.orgzel.example.org"},
        {L"%zelhost% and %ZelHOST", L"%zelhost% and %ZelHOST"},
        {L"no macro", L"no macro"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KelServerClient::ExpandHostMacro(row.text), row.expanded);
}

TEST_F(KelServerClientTest, ListenerAddedTwiceIsCalledOnceAndStopEndsTheWaitAtOnce)
{
    StartRefusingServer();
    RecordingListener listener;
    Client().AddListener(&listener);
    Client().AddListener(&listener);

    ASSERT_TRUE(Client().Start());
    // Attempts after 0, 0.1, 0.3, 0.7 and 1.5 s; the fifth failure starts a wait of 1.6 s.
    ASSERT_TRUE(listener.WaitFor(Event::ReconnectFailed, 5));
    // The pause looks for the stop at least every 100 ms: no attempt follows it, and the re-login
    // ends once.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { Client().Stop(); })) << "Stop ends the pause between attempts";

    EXPECT_EQ(listener.Count(Event::Reconnecting), 1);
    EXPECT_EQ(listener.Count(Event::ReconnectFailed), 5);
    EXPECT_EQ(listener.Count(Event::ReconnectEnded), 1);
    EXPECT_EQ(listener.Count(Event::Stopped), 0) << "a stop is neither a refusal nor a kill";
    EXPECT_EQ(listener.Sequence(), "RFFFFFE");
    EXPECT_FALSE(Client().IsConnected());
    EXPECT_FALSE(Client().IsRefused());
    Client().RemoveListener(&listener);
}

TEST_F(KelServerClientTest, ListenerRemovedWhileTheChannelNotifiesIsNeverCalledAfterwards)
{
    StartRefusingServer();
    // The first listener holds each round open for a while, so the removal below meets a round
    // in progress on the channel thread.
    std::atomic<int> slowRounds{0};
    RecordingListener slow;
    slow.onEvent = [&](Event) {
        ++slowRounds;
        std::this_thread::sleep_for(30ms);
    };
    std::atomic<bool> removed{false};
    std::atomic<int> callsAfterRemoval{0};
    RecordingListener removedOne;
    removedOne.onEvent = [&](Event) {
        if (removed)
            ++callsAfterRemoval;
    };
    Client().AddListener(&slow);
    Client().AddListener(&removedOne);

    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(WaitUntil([&] { return slowRounds > 0; }, kEventDeadline)) << "the channel notified";
    Client().RemoveListener(&removedOne);
    removed = true;

    ASSERT_TRUE(slow.WaitFor(Event::ReconnectFailed, 3));
    Client().Stop();
    EXPECT_EQ(callsAfterRemoval, 0);
    EXPECT_GE(slow.Count(Event::ReconnectEnded), 1);
    Client().RemoveListener(&slow);
}

TEST_F(KelServerClientTest, CallbackMayAddAndRemoveListenersOnItsOwnThread)
{
    StartRefusingServer();
    RecordingListener added;
    RecordingListener removedLater;
    RecordingListener changer;
    changer.onEvent = [&](Event event) {
        if (event != Event::Reconnecting)
            return;
        Client().AddListener(&added);
        Client().RemoveListener(&removedLater);
    };
    Client().AddListener(&changer);
    Client().AddListener(&removedLater);

    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(added.WaitFor(Event::ReconnectFailed, 2));
    Client().Stop();

    EXPECT_EQ(removedLater.Sequence(), "") << "removed before its turn in the round";
    EXPECT_EQ(added.Count(Event::Reconnecting), 0) << "added during the round, called from the next one";
    EXPECT_EQ(added.Count(Event::ReconnectEnded), 1);
    Client().RemoveListener(&changer);
    Client().RemoveListener(&added);
}

/** A server that accepts every connection and never says a word (nor finishes a TLS handshake). */
class SilentPeer
{
public:
    SilentPeer()
    {
        started_ = socket_.Bind("127.0.0.1", 0) && socket_.Listen(16, [this](int accepted) {
            const std::lock_guard<std::mutex> lock(mutex_);
            accepted_.push_back(accepted);
        });
    }

    ~SilentPeer()
    {
        socket_.Close();
        for (const int accepted : accepted_)
            ::close(accepted);
    }

    bool Started() const { return started_; }
    int Port() const { return socket_.Port(); }

    int Connections() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(accepted_.size());
    }

    // Whether bytes of a request or of a handshake wait unread on a connection.
    bool RequestWaiting() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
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
    mutable std::mutex mutex_;
    std::vector<int> accepted_;
};

class KelServerClientStopSignalTest : public ServerClientTest, public ::testing::WithParamInterface<const char*>
{
};

// The stop signal ends the re-login waiting for a silent server; the channel then starts no other
// one, and Stop (the shut-down) ends although each step could wait ten minutes.
TEST_P(KelServerClientStopSignalTest, NoReloginStartsOnceStoppingAndStopEnds)
{
    SilentPeer peer;
    ASSERT_TRUE(peer.Started());
    server_call_test::HostSettings settings;
    settings.port = peer.Port();
    settings.scheme = GetParam();
    settings.connectTimeout = 600;
    settings.ioTimeout = 600;
    settings.moreHostLines = "CallTimeout=0\n";
    server_call_test::WriteClientConfig(home_.Path(), settings);
    RecordingListener listener;
    Client().AddListener(&listener);

    ASSERT_TRUE(Client().Start());
    const auto waitUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i)
            std::this_thread::sleep_for(50ms);
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return peer.RequestWaiting(); })) << "the re-login reached the server";
    ASSERT_EQ(peer.Connections(), 1);

    // What the stop signal's handler does.
    ZelServerCall::EndWaitingCalls(3);
    EXPECT_TRUE(listener.WaitFor(Event::ReconnectEnded, 1, kEventDeadline)) << "the re-login loop ended: " << listener.Sequence();
    EXPECT_EQ(peer.Connections(), 1) << "no other login was begun";

    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { Client().Stop(); }));
    EXPECT_FALSE(Client().IsConnected());
    Client().RemoveListener(&listener);
}

INSTANTIATE_TEST_SUITE_P(Schemes, KelServerClientStopSignalTest, ::testing::Values("http", "https"));

TEST_F(KelServerClientTest, StopWithoutStartSendsNothing)
{
    StartRefusingServer();
    ASSERT_TRUE(server_.Listen());
    Client().Stop();
    Client().Stop();
    EXPECT_EQ(server_.Journal().Size(), 0U);
    EXPECT_FALSE(Client().IsConnected());
}

} // namespace
