#include "session/ZelHostCallWaiter.h"

#include "common/VyTranslations.h"
#include "host/progress/BusyScope.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/base/MainThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace
{

// Whether a person may be waiting on this thread: the main thread of a host that runs interactively.
bool PersonWaitsHere()
{
    hs::Host* host = hs::Host::Get();
    return host != nullptr && hs::MainThread::IsCurrent() && host->GetMainLoop().IsInteractive();
}

} // namespace

ZelHostCallWaiter::ZelHostCallWaiter() = default;

ZelHostCallWaiter::~ZelHostCallWaiter() = default;

void ZelHostCallWaiter::Wait(const std::function<void()>& exchange)
{
    if (!PersonWaitsHere())
    {
        exchange();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try
        {
            exchange();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_one();
    });
    // However the wait ends, the exchange is over before the frame that holds its state goes.
    struct Joiner
    {
        std::thread& thread;
        ~Joiner()
        {
            if (thread.joinable())
                thread.join();
        }
    } joiner{worker};
    {
        // The scope from the start, so that its window shows once the call has taken 300 ms; the
        // work's scope when the call is part of it.
        std::optional<hs::BusyScope> own;
        hs::BusyScope& busy = workScope_ != nullptr && !ticking_
                                  ? *workScope_
                                  : own.emplace(TranslateUtf8("Zel"), TranslateUtf8("Waiting for the server..."));
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, kTick, [&] { return done; }))
        {
            lock.unlock();
            Tick(busy);
            lock.lock();
        }
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool ZelHostCallWaiter::BeginWork()
{
    if (!PersonWaitsHere())
        return false;
    if (workDepth_++ == 0)
    {
        workScope_ = std::make_unique<hs::BusyScope>(TranslateUtf8("Zel"), TranslateUtf8("Waiting for the server..."));
        lastTick_ = std::chrono::steady_clock::now();
    }
    return true;
}

void ZelHostCallWaiter::Serve()
{
    if (workScope_ == nullptr || ticking_ || std::chrono::steady_clock::now() - lastTick_ < kServeInterval)
        return;
    Tick(*workScope_);
}

void ZelHostCallWaiter::EndWork()
{
    if (workDepth_ > 0 && --workDepth_ == 0)
        workScope_.reset();
}

void ZelHostCallWaiter::Tick(hs::BusyScope& scope)
{
    const bool wasTicking = ticking_;
    ticking_ = true;
    try
    {
        scope.Tick();
    }
    catch (...)
    {
        ticking_ = wasTicking;
        throw;
    }
    ticking_ = wasTicking;
    lastTick_ = std::chrono::steady_clock::now();
}
