// A connection's thread of the local listener: reaped without waiting while it still runs.

#include "ui/client/detail/MiniSoapThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "soapKelMiniSSvrService.h"

namespace {

// A service whose serving lasts until it is let go.
class HeldService : public KelMiniSSvrService {
public:
    explicit HeldService(std::latch& letGo) : letGo_(letGo) {}

    int serve() override
    {
        letGo_.wait();
        return SOAP_OK;
    }

private:
    std::latch& letGo_;
};

TEST(MiniSoapThreadTest, TryJoinReapsOnlyAThreadThatHasEnded)
{
    MiniSoapThread neverStarted(std::make_unique<KelMiniSSvrService>(), std::stop_token{});
    EXPECT_TRUE(neverStarted.TryJoin()) << "nothing to wait for";

    std::latch letGo(1);
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    MiniSoapThread thread(std::make_unique<HeldService>(letGo), std::stop_token{}, [&] {
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        wake.notify_all();
    });
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.TryJoin()) << "still serving";
    EXPECT_FALSE(thread.IsFinished());

    letGo.count_down();
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return finished; });
    }
    EXPECT_TRUE(thread.IsFinished());
    // The thread ends right after it has reported: it is reaped once it has, and stays reaped.
    while (!thread.TryJoin())
        std::this_thread::yield();
    EXPECT_TRUE(thread.TryJoin());
    thread.Join();
}

} // namespace
