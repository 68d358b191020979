#pragma once
// The threads that serve a test peer's accepted connections.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

/**
    One thread per accepted connection of a test peer: finished threads are joined when the next
    connection starts, ShutDownAndJoin (also run by the destructor) shuts every socket still open
    down, so that threads blocked on them wake, and joins all. A connection's socket counts as open
    from Start until Forget: call Forget just before closing it, so that a reused descriptor number
    is never shut down by mistake. Thread-safe; not copyable.
*/
class SimConnectionThreads
{
public:
    SimConnectionThreads() = default;
    ~SimConnectionThreads();
    SimConnectionThreads(const SimConnectionThreads&) = delete;
    SimConnectionThreads& operator=(const SimConnectionThreads&) = delete;

    // Runs `serve` on a new thread for the accepted socket.
    void Start(int socket, std::function<void()> serve);
    void Forget(int socket);
    void ShutDownAndJoin();

private:
    struct Connection
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    // Joins the finished threads; under the mutex.
    void ReapFinished();

    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::set<int> openSockets_;
};
