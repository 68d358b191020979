#pragma once
// Work on the calling thread that a person waits on, with the server calls it makes.

#include <functional>

class ZelCallWaiter;

/**
    While one lives, the installed waiter takes the server calls made on this thread and the work
    between them as one wait: in the interactive host, on its main thread, one busy scope from the
    start to the end (one progress window, input dropped throughout), and Serve keeps the windows
    drawn while the work itself holds the thread. Elsewhere (no waiter, another thread, a headless
    host) it does nothing. Begin it after anything that asks the user (a dialog), as input is
    dropped while it lives.

    Serve is cheap (a look at the clock, mostly): call it between small steps of the work. It may
    draw windows and read the display's events (input is dropped), so call it only where a repaint
    of the windows finds consistent state; it runs no toolkit messages or timers, no idle tasks and
    no host commands. Not copyable.
*/
class ZelWaitedWork
{
public:
    ZelWaitedWork();
    ~ZelWaitedWork();
    ZelWaitedWork(const ZelWaitedWork&) = delete;
    ZelWaitedWork& operator=(const ZelWaitedWork&) = delete;

    void Serve();
    // Runs the step as the waiter runs a call's exchange (in the interactive host on a thread of its
    // own, the windows served meanwhile; elsewhere here) and returns once it is done; what it
    // raises reaches the caller. For a long step that needs nothing of this thread (freeing a large
    // answer) and that nothing on this thread touches meanwhile.
    void RunAside(const std::function<void()>& step);

private:
    // The waiter that took the work on; null when none did.
    ZelCallWaiter* waiter_ = nullptr;
};
