// Starting and stopping the local listener: readiness, parallel connections, prompt stops that
// leave no thread, refused hosts and ports.

#include "ListenerTestSupport.h"
#include "WaitUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {

using listener_test::ListenerTest;
using listener_test::ThreadCount;
using namespace std::chrono_literals;

// A listening IPv4 socket on the loopback address at a port the system chooses; closed on
// destruction.
class PortTaker {
public:
    // Binds with port 0, which makes the system pick a free port, then reads the choice back with
    // getsockname into the same struct. If any step fails, port_ keeps its 0, so a user has to
    // check Port() before relying on it.
    PortTaker() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 1) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~PortTaker() { ::close(socket_); }
    // A copy would close the same descriptor a second time.
    PortTaker(const PortTaker&) = delete;
    PortTaker& operator=(const PortTaker&) = delete;

    int Port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// Sends mkel:InicioCliente; true when it was answered.
bool Acknowledged(KelMiniSSvrProxy& proxy, const std::string& endpoint)
{
    // Any gSOAP error gives false, a refused connection as well as a fault, so a false result also
    // serves to show that nobody listens any more.
    mkel__dummy answer;
    return proxy.InicioCliente(endpoint.c_str(), nullptr, &answer) == SOAP_OK;
}

// Waits up to five seconds for the condition; true when it came.
template <class Predicate>
bool WaitFor(std::mutex& mutex, std::condition_variable& changed, Predicate predicate)
{
    // The predicate is tested under the lock before the first wait, so a notification sent before
    // this call is not lost. On a timeout the result is the predicate's final value.
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, predicate);
}

using KelMiniSSvrImplLifecycleTest = ListenerTest;

TEST_F(KelMiniSSvrImplLifecycleTest, StartsAtOnceAndStopsABlockingAcceptPromptly)
{
    KelMiniSSvrImpl listener("localhost", 0, 100);
    // Nothing in a start waits; nothing but the stop's shut-down of the socket ends a blocked accept.
    bool started = false;
    // The outcome of Start comes back through the captured variable, because the helper's own
    // result only tells whether the call was quick enough.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { started = listener.Start(); }));
    ASSERT_TRUE(started);
    EXPECT_TRUE(listener.GetErrorText().empty());
    EXPECT_TRUE(Acknowledged(*MakeProxy(), Endpoint(listener)));
    // Gives the listener time to finish the request above and block in accept again, which is the
    // state the stop has to end.
    std::this_thread::sleep_for(100ms);

    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { listener.Stop(); }));
    EXPECT_EQ(ThreadCount(), baselineThreads_) << "the accept thread has ended";
}

TEST_F(KelMiniSSvrImplLifecycleTest, TwoClientsWhoseHandlersBlockAreServedInParallel)
{
    // The handler below refers to these four locals, so they must outlive every call to it; the
    // listener variable is declared after them and is therefore destroyed first.
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool released = false;
    Handle(SOAP_TYPE_mkel__GetInfoCurDoc_Request,
           [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
               std::unique_lock lock(mutex);
               ++inside;
               changed.notify_all();
               // Waiting gives up the mutex, so a second handler can enter: the first sets inside
               // to 1 and waits, the second sets it to 2 and wakes the test. Were requests served
               // one at a time, inside would stay 1 until the test gives up after 5 s and releases
               // the handler, well within these 10 s.
               changed.wait_for(lock, 10s, [&] { return released; });
               static_cast<mkel__GetInfoCurDoc_Response&>(answer).m_NumPaginas = inside;
           });
    auto listener = StartListener();
    const std::string endpoint = Endpoint(*listener);
    auto call = [&endpoint] {
        // Each thread needs a proxy of its own, since a gSOAP context must not be used by two
        // threads at once. The request object is allocated in that context and freed with it.
        auto proxy = MakeProxy();
        mkel__Response answer;
        return proxy->Command(endpoint.c_str(), nullptr, soap_new_mkel__GetInfoCurDoc_Request(proxy.get()), answer) ==
                   SOAP_OK &&
               answer._response != nullptr && answer._response->m_Error == nullptr;
    };

    auto first = std::async(std::launch::async, call);
    auto second = std::async(std::launch::async, call);
    // Only recorded here and checked after the release, so both handlers are let go whatever the
    // result.
    const bool bothInside = WaitFor(mutex, changed, [&] { return inside == 2; });
    {
        // Setting the flag under the mutex keeps it from changing between a handler's test of it
        // and its going to sleep, when the notification would be missed.
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();

    EXPECT_TRUE(bothInside) << "the second request waited for the first";
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
}

TEST_F(KelMiniSSvrImplLifecycleTest, StopEndsABlockedHandlerAndAnIdleKeepAliveClientAndLeavesNoThread)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool stopSeen = false;
    Handle(SOAP_TYPE_mkel__ClientCloseSession_Request,
           [&](mkel__Command_Request&, mkel__Command_Response&, std::stop_token stop) {
               // Only condition_variable_any has a wait that takes a stop token; a request to stop
               // wakes it without any notification.
               std::condition_variable_any wake;
               std::unique_lock lock(mutex);
               inside = true;
               changed.notify_all();
               // Only the stop ends the wait before the test's deadline.
               wake.wait_for(lock, stop, kEventDeadline + 10s, [] { return false; });
               stopSeen = stop.stop_requested();
           });
    auto listener = StartListener();
    const std::string endpoint = Endpoint(*listener);

    auto idle = MakeProxy(SOAP_IO_KEEPALIVE);
    ASSERT_TRUE(Acknowledged(*idle, endpoint));
    // Without an open idle connection the stop below would have only the blocked handler to end.
    ASSERT_TRUE(soap_valid_socket(idle->socket)) << "the connection is kept alive";
    auto blocked = std::async(std::launch::async, [&endpoint] {
        auto proxy = MakeProxy();
        mkel__Response answer;
        return proxy->Command(endpoint.c_str(), nullptr, soap_new_mkel__ClientCloseSession_Request(proxy.get()),
                              answer);
    });
    // Stopping before the request has reached the handler would test nothing.
    ASSERT_TRUE(WaitFor(mutex, changed, [&] { return inside; }));

    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { listener->Stop(); }));
    // Read without the mutex, which relies on the handler having finished by the time Stop
    // returns.
    EXPECT_TRUE(stopSeen);
    blocked.get(); // the handler gave up: its client gets the answer or a closed connection
    // Counted only after blocked.get(), because the client's own thread would otherwise be
    // included.
    EXPECT_EQ(ThreadCount(), baselineThreads_);
    EXPECT_FALSE(Acknowledged(*idle, endpoint)) << "the idle connection is closed and nobody listens";
}

TEST_F(KelMiniSSvrImplLifecycleTest, ClientThatHangsUpBeforeTheAnswerDoesNotHarmTheHost)
{
    std::promise<void> hungUp;
    // The handler holds back its answer until the client has closed its socket; the 5 s limit
    // keeps it from hanging if the test ends early.
    auto hungUpDone = hungUp.get_future().share();
    Handle(SOAP_TYPE_mkel__GetInfoCurDoc_Request,
           [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
               hungUpDone.wait_for(5s);
               // Large enough to take several sends, the later ones into a reset connection.
               answer.SetInformacionCount(20000);
           });
    auto listener = StartListener();
    // Written by hand because a proxy call would stay to read the answer, while this client must
    // leave as soon as it has sent.
    const std::string body =
        "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\"><SOAP-ENV:Body>"
        "<mkel:Command><command xsi:type=\"mkel:GetInfoCurDoc-Request\"/></mkel:Command></SOAP-ENV:Body>"
        "</SOAP-ENV:Envelope>";
    const std::string request = "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/soap+xml\r\n"
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;

    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(listener->GetBoundPort()));
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(client, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    ::close(client);
    hungUp.set_value();
    // Leaves time for the answer to be written to the closed connection. Such a write raises
    // SIGPIPE by default, which would end the whole process.
    std::this_thread::sleep_for(300ms);

    EXPECT_TRUE(Acknowledged(*MakeProxy(), Endpoint(*listener))) << "the process is alive and still serving";
}

TEST_F(KelMiniSSvrImplLifecycleTest, BusyPortFailsTheStartWithAReasonAndNoThread)
{
    PortTaker taken;
    // With port 0 the listener would simply get a free port and the start would succeed.
    ASSERT_NE(taken.Port(), 0);
    KelMiniSSvrImpl listener("localhost", taken.Port(), 100);

    // Starts as true so that only the result of Start can make it false.
    bool started = true;
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { started = listener.Start(); }));
    EXPECT_FALSE(started);
    const std::wstring reason = listener.GetErrorText();
    EXPECT_NE(reason.find(L"bind"), std::wstring::npos) << std::string(reason.begin(), reason.end());
    EXPECT_NE(reason.find(L"in use"), std::wstring::npos) << std::string(reason.begin(), reason.end());
    EXPECT_EQ(ThreadCount(), baselineThreads_);
    EXPECT_NE(LogText().find("local listener not started"), std::string::npos);
}

TEST_F(KelMiniSSvrImplLifecycleTest, OnlyLoopbackHostsAreServed)
{
    // Wildcards, an outside address and a foreign name are refused, and so is the IPv4 loopback in
    // its IPv6-mapped form.
    for (const char* host : {"0.0.0.0", "192.0.2.10", "example.com", "", "::", "::ffff:127.0.0.1"}) {
        SCOPED_TRACE(host);
        KelMiniSSvrImpl listener(host, 0, 100);
        EXPECT_FALSE(listener.Start());
        // The reason must name the loopback rule, so a start that failed merely in bind would not
        // pass.
        EXPECT_NE(listener.GetErrorText().find(L"loopback"), std::wstring::npos);
        EXPECT_EQ(ThreadCount(), baselineThreads_);
    }
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3"}) {
        SCOPED_TRACE(host);
        KelMiniSSvrImpl listener(host, 0, 100);
        ASSERT_TRUE(listener.Start());
        EXPECT_TRUE(Acknowledged(*MakeProxy(), Endpoint(listener))) << "bound to 127.0.0.1";
    }
}

TEST_F(KelMiniSSvrImplLifecycleTest, Ipv6LoopbackBindsIpv6)
{
    const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // Tries a bind to ::1 itself, since a system can create IPv6 sockets and still have no IPv6
    // loopback address.
    const bool available = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    if (!available)
        GTEST_SKIP() << "no IPv6 loopback here";

    KelMiniSSvrImpl listener("::1", 0, 100);
    ASSERT_TRUE(listener.Start()) << listener.GetErrorText().size();
    // An IPv6 address in a URL needs square brackets to set its colons apart from the one before
    // the port.
    EXPECT_TRUE(Acknowledged(*MakeProxy(), "http://[::1]:" + std::to_string(listener.GetBoundPort())));
}

TEST_F(KelMiniSSvrImplLifecycleTest, ListenerNeverStartedIsDeletedCleanly)
{
    {
        // The inner scope runs the destructor before the threads are counted.
        KelMiniSSvrImpl listener("localhost", 0, 100);
        EXPECT_TRUE(listener.GetErrorText().empty());
        EXPECT_EQ(listener.GetBoundPort(), 0);
    }
    EXPECT_EQ(ThreadCount(), baselineThreads_);
}

} // namespace
