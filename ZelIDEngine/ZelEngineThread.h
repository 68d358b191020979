#pragma once
// One accepted connection of the engine's listener, served on a thread of its own.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "stdsoap2.h"

class ZelIDEngineService;

/**
    Serves one accepted connection with its own copy of the engine service, which holds the
    accepted socket, and destroys the copy when serving ends. The copy closes the socket itself;
    `Shutdown` only wakes a receive or send that is blocked on it (a socket already closed is left
    alone), so no descriptor is ever closed twice.

    Owned by the engine's list of connections: `IsFinished` lets the listener reap it, and the
    destructor joins the thread. Any thread may call the queries and `Shutdown`. Not copyable.
*/
class ZelEngineThread
{
public:
    /// Takes the copy that holds the accepted socket; nothing runs until Start.
    explicit ZelEngineThread(std::unique_ptr<ZelIDEngineService> service);
    /// Joins the thread; call Shutdown first when the connection may still be waiting.
    ~ZelEngineThread();

    ZelEngineThread(const ZelEngineThread&) = delete;
    ZelEngineThread& operator=(const ZelEngineThread&) = delete;

    /// Starts serving; false, with the connection closed, when no thread can be made.
    bool Start();
    bool IsFinished() const;
    /// Waits until serving has ended or the deadline has passed; true when it has ended.
    bool WaitFinished(std::chrono::steady_clock::time_point deadline) const;
    /// Shuts the connection's socket down (both directions) when it is still open.
    void Shutdown();

private:
    static int CloseSocket(struct soap* context, SOAP_SOCKET socket);
    void Run();

    std::unique_ptr<ZelIDEngineService> service_;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable finishedChanged_;
    SOAP_SOCKET socket_;
    bool finished_ = false;
};
