#pragma once
// The waiter of server calls that a person waits on in the interactive host.

#include "session/ZelCallWaiter.h"

#include <chrono>
#include <functional>

/**
    A call made on the host's main thread while the host runs interactively runs its exchange on a
    thread of its own, while the main thread waits in an hs::BusyScope ("Zel", "Waiting for the
    server...") and ticks it every kTick: the person sees a progress window after 300 ms (the
    operation's own bars, else the scope's waiting bar), the windows keep being drawn and the input
    given meanwhile is dropped, as the call is synchronous for its caller. Every other call (another
    thread, a headless host, no host) runs its exchange where it is made. What the exchange raises
    reaches the caller. Each plug-in installs one at load (the model plug-in outside engine mode).
    Not copyable.
*/
class ZelHostCallWaiter final : public ZelCallWaiter
{
public:
    static constexpr std::chrono::milliseconds kTick{25};

    ZelHostCallWaiter();
    ~ZelHostCallWaiter() override;
    ZelHostCallWaiter(const ZelHostCallWaiter&) = delete;
    ZelHostCallWaiter& operator=(const ZelHostCallWaiter&) = delete;

    void Wait(const std::function<void()>& exchange) override;
};
