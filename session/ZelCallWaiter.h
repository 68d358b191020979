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

    // The installed waiter; null when none is.
    static ZelCallWaiter* Get();
    // Installs the waiter (not owned); null removes it.
    static void Install(ZelCallWaiter* waiter);
};
