// The local listener's accept loop under a persistent system error: descriptors exhausted.

#include "ListenerTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using listener_test::ListenerTest;
using listener_test::ThreadCount;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Lowers the soft limit of open descriptors to the lowest free one, so that no further descriptor
// can be opened; restores the limit on destruction.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        active_ = lowestFree > 0 && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorsExhausted() { Restore(); }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

    bool Active() const { return active_; }
    void Restore()
    {
        if (active_)
            ::setrlimit(RLIMIT_NOFILE, &saved_);
        active_ = false;
    }

private:
    rlimit saved_{};
    bool active_ = false;
};

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

using KelMiniSSvrImplAcceptErrorTest = ListenerTest;

TEST_F(KelMiniSSvrImplAcceptErrorTest, PersistentAcceptFailuresBackOffAreReportedOnceAndServingResumes)
{
    // The accept that is already waiting holds a descriptor of its own, so the client's connection
    // is accepted once; it must stay open (5 s read time-out, no shorter request deadline) until
    // the failures of the accepts after it have been reported, or its descriptor would be free again.
    TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", "[HOST]\nIOTimeout=5\nRequestDeadline=10\n");
    auto listener = StartListener();
    std::atomic<int> readyCalls{0};
    HandleReady(readyCalls);
    VyLogger::GetInstance().Log(2, "log file open before the descriptors run out");
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(listener->GetBoundPort()));

    DescriptorsExhausted exhausted;
    ASSERT_TRUE(exhausted.Active());
    const auto connected = Clock::now();
    // The connection is taken by the waiting accept; every accept after it fails with EMFILE.
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    while (listener->GetErrorText().empty() && Clock::now() - connected < 20s)
        std::this_thread::sleep_for(10ms);
    const auto elapsed = Clock::now() - connected;
    exhausted.Restore();
    ::close(client);

    const std::wstring reason = listener->GetErrorText();
    ASSERT_FALSE(reason.empty()) << "the failures were not reported";
    EXPECT_NE(reason.find(L"Too many open files"), std::wstring::npos);
    EXPECT_NE(reason.find(L"8 times in a row"), std::wstring::npos);
    EXPECT_GE(elapsed, 1200ms) << "the failures were not spaced out";

    // Descriptors are there again: the loop, still running, accepts and serves the next caller.
    auto proxy = MakeProxy();
    mkel__Response answer;
    ASSERT_EQ(proxy->Command(Endpoint(*listener).c_str(), nullptr, soap_new_mkel__AreYouReady_Request(proxy.get()),
                             answer),
              SOAP_OK)
        << "the listener stopped serving after the failures";
    ASSERT_NE(answer._response, nullptr);
    EXPECT_TRUE(static_cast<const mkel__AreYouReady_Response&>(*answer._response).m_bReady);
    EXPECT_EQ(readyCalls.load(), 1);
    EXPECT_EQ(listener->GetErrorText(), L"") << "serving again clears the reason";

    EXPECT_EQ(reporter_.Texts().size(), 1u) << "one report for the whole run of failures";
    const std::string log = LogText();
    EXPECT_EQ(CountOf(log, "in a row)"), 8) << log;
    EXPECT_EQ(CountOf(log, "[ERROR]"), 1) << log;
    EXPECT_EQ(CountOf(log, "accepting connections again"), 1) << log;

    listener->Stop();
    for (auto waited = 0ms; ThreadCount() != baselineThreads_ && waited < 2s; waited += 10ms)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ThreadCount(), baselineThreads_) << "every thread of the listener has ended";
}

} // namespace
