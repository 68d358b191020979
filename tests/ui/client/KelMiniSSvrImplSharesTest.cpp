// The local listener's places against connections that send nothing: they give their place up at
// the first-byte deadline, and another user's hold a share of the places at most; raw connections
// over loopback.

#include "ListenerTestSupport.h"
#include "RawHttp.h"
#include "WaitUntil.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace listener_places_test {

using listener_test::ListenerTest;
using namespace std::chrono_literals;

constexpr const char* kSoap11 = "Content-Type: text/xml; charset=utf-8\r\n";

std::string GoodRequest()
{
    return raw_http::Post(kSoap11, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:mkel=\"urn:kelstream-mini\"><SOAP-ENV:Body><mkel:Command><command "
                                   "xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command></SOAP-ENV:Body>"
                                   "</SOAP-ENV:Envelope>");
}

// Eight places, a request due within ten minutes (longer than any test waits), and `firstByte`
// seconds for its first byte.
class ListenerPlacesTest : public ListenerTest {
protected:
    void StartWithFirstByteDeadline(int firstByte)
    {
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg",
                                     "[HOST]\nIOTimeout=600\nRequestDeadline=600\nFirstByteDeadline=" +
                                         std::to_string(firstByte) + "\nMaxConnections=8\n");
        HandleReady(readyCalls_);
        listener_ = StartListener();
        port_ = listener_->GetBoundPort();
    }

    std::atomic<int> readyCalls_{0};
    std::unique_ptr<KelMiniSSvrImpl> listener_;
    int port_ = 0;
};

// Twelve connections that send nothing hold all eight places: the good request waits in the
// backlog until they give their places up at the 1 s first-byte deadline, not the ten-minute
// deadline of a whole request (which the exchange does not wait out).
TEST_F(ListenerPlacesTest, ConnectionsThatSendNothingGiveTheirPlaceUpAtTheFirstByteDeadline)
{
    StartWithFirstByteDeadline(1);
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) {
        const int connection = raw_http::Connect(port_);
        ASSERT_GE(connection, 0);
        idle.push_back(connection);
    }
    const std::string answer = raw_http::Exchange(port_, GoodRequest(), kEventDeadline);
    EXPECT_EQ(raw_http::Status(answer), 200) << "the idle connections went at their first-byte deadline\n"
                                             << answer;
    EXPECT_EQ(readyCalls_, 1);
    for (const int connection : idle) {
        EXPECT_TRUE(raw_http::ClosedByPeerWithin(connection, kEventDeadline)) << "closed by the listener";
        ::close(connection);
    }
}

// Peers that hang up while their requests run keep their places: eight such requests hold all
// eight, and a ninth runs only once they have been answered (the listener frees the places of
// connections whose peers hung up between requests, never of one whose request runs).
TEST_F(ListenerPlacesTest, PeersThatHangUpWhileTheirRequestsRunKeepTheirPlaces)
{
    StartWithFirstByteDeadline(20);
    std::mutex mutex;
    std::condition_variable wake;
    int running = 0;
    int mostAtOnce = 0;
    int calls = 0;
    bool letGo = false;
    Handle(SOAP_TYPE_mkel__AreYouReady_Request,
           [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
               std::unique_lock lock(mutex);
               ++calls;
               mostAtOnce = std::max(mostAtOnce, ++running);
               wake.notify_all();
               wake.wait(lock, [&] { return letGo; });
               --running;
               static_cast<mkel__AreYouReady_Response&>(answer).m_bReady = true;
           });

    std::vector<int> held;
    for (int i = 0; i < 8; ++i) {
        const int connection = raw_http::Connect(port_);
        ASSERT_GE(connection, 0);
        ASSERT_TRUE(raw_http::SendAll(connection, GoodRequest()));
        ::shutdown(connection, SHUT_WR);
        held.push_back(connection);
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(wake.wait_for(lock, 30s, [&] { return running == 8; }));
    }
    std::string ninthAnswer;
    std::thread ninth([&] { ninthAnswer = raw_http::Exchange(port_, GoodRequest(), 30s); });
    {
        // While every place is taken the accept loop looks for hung-up peers at every change and
        // at least every 20 ms: a place given away here would run the ninth request.
        std::unique_lock lock(mutex);
        EXPECT_FALSE(wake.wait_for(lock, 500ms, [&] { return running > 8; })) << "a ninth request ran";
        letGo = true;
    }
    wake.notify_all();
    ninth.join();
    EXPECT_EQ(raw_http::Status(ninthAnswer), 200) << ninthAnswer;
    for (const int connection : held) {
        const std::string answer = raw_http::ReadAnswer(connection, 30s);
        EXPECT_EQ(raw_http::Status(answer), 200) << answer;
        ::close(connection);
    }
    EXPECT_EQ(calls, 9);
    EXPECT_EQ(mostAtOnce, 8);
}

// Another user of the computer holds one place at most (a quarter of the six left to others): its
// further connections are closed unread at once, and the user's own request is served at once,
// long before any first-byte deadline.
TEST_F(ListenerPlacesTest, AnotherUsersConnectionsKeepToTheirShare)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "needs to open connections as another user (root, and a user \"nobody\")";
    StartWithFirstByteDeadline(600);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(1);
        std::vector<int> idle;
        for (int i = 0; i < 12; ++i)
            idle.push_back(raw_http::Connect(port_));
        int closedAtOnce = 0;
        for (const int connection : idle)
            closedAtOnce += connection >= 0 && raw_http::ClosedByPeerWithin(connection, 2s);
        const char count = static_cast<char>(closedAtOnce);
        (void)!::write(ready[1], &count, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char closedAtOnce = -1;
    ASSERT_EQ(::read(ready[0], &closedAtOnce, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(closedAtOnce, 11) << "one place kept, the rest closed";

    // Served while the other user's connection holds its place: a request that waited for a place
    // would wait for the ten-minute first-byte deadline.
    const std::string answer = raw_http::Exchange(port_, GoodRequest(), kEventDeadline);
    EXPECT_EQ(raw_http::Status(answer), 200) << "served at once\n" << answer;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_NE(LogText().find("[WARN] local listener: user " + std::to_string(nobody->pw_uid) +
                             " holds its share of the connections; a further one is closed"),
              std::string::npos)
        << LogText();
}

} // namespace listener_places_test
