#pragma once
// How the thread that sends a server command waits for the answer.

#include <functional>

/**
    The user interface installs one waiter so that a person waiting on a server call sees that the
    program works and its windows keep being drawn: ZelServerCall hands the waiter the exchange (the
    request sent and the answer read, with everything the call guards on its own thread) and goes on
    once the waiter returns. Without a waiter, and wherever the waiter chooses, the exchange runs on
    the calling thread.

    Wait runs the exchange to its end exactly once and returns only then; what the exchange raises
    reaches Wait's caller. An implementation that runs the exchange on another thread must make its
    effects visible to the caller when it returns. The installed waiter must outlive every call
    that may still use it: uninstall it only after the threads that call the server have stopped.
*/
class ZelCallWaiter
{
public:
    virtual ~ZelCallWaiter() = default;

    virtual void Wait(const std::function<void()>& exchange) = 0;

    // Work of the caller's own that a person waits on, with the server calls it makes (see
    // ZelWaitedWork): BeginWork answers whether the waiter takes it on (false: Serve and EndWork
    // are not called for it); pairs may nest. Between BeginWork and EndWork the calls made on the
    // same thread are one wait with the work, and Serve, called often by the work, lets the waiter
    // serve the windows. The default takes nothing on.
    virtual bool BeginWork();
    virtual void Serve();
    virtual void EndWork();

    // The installed waiter; null when none is.
    static ZelCallWaiter* Get();
    // Installs the waiter (not owned); null removes it.
    static void Install(ZelCallWaiter* waiter);
};
