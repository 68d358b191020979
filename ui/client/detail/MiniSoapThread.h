#pragma once
// One connection of the local listener, served on a thread of its own.

#include <pthread.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>

class KelMiniSSvrService;

/**
    Serves the requests of one accepted connection on a copy of the listener's service, then
    destroys the copy, which closes the connection. The listener owns these objects: it reaps the
    finished ones and joins the rest when it stops. Handlers that run on the thread see the stop
    token given here (KelMiniRequestHandlers). `finished`, when given, is called on the connection's
    thread once the copy is destroyed (after IsFinished turned true), so that the listener can take
    the freed place at once. `TryJoin` reaps a thread that has ended without waiting for one that
    is still on its way out, so that the listener's accept loop never waits for a thread to end.
    Not copyable.
*/
class MiniSoapThread {
public:
    MiniSoapThread(std::unique_ptr<KelMiniSSvrService> service, std::stop_token stop,
                   std::function<void()> finished = {});
    // Joins the thread when it was started.
    ~MiniSoapThread();

    MiniSoapThread(const MiniSoapThread&) = delete;
    MiniSoapThread& operator=(const MiniSoapThread&) = delete;

    // Starts serving; false when no thread can be created, in which case the copy is destroyed at
    // once (closing the connection unserved).
    bool Start();
    // True once the connection has been served and its copy destroyed.
    bool IsFinished() const { return finished_.load(std::memory_order_acquire); }
    // Waits for the thread to end, when it was started and not yet joined.
    void Join();
    // True when the thread has ended and is joined (or was never started); false, at once, while
    // it still runs.
    bool TryJoin();

private:
    static void* Run(void* self);
    void Serve();

    pthread_t thread_{};
    bool joinable_ = false;
    std::unique_ptr<KelMiniSSvrService> service_;
    std::stop_token stop_;
    std::function<void()> onFinished_;
    std::atomic<bool> finished_{false};
};
