#pragma once
// The waiter of server calls that a person waits on in the interactive host.

#include "session/ZelCallWaiter.h"

#include <chrono>
#include <functional>
#include <memory>

namespace hs {
class BusyScope;
}

/**
    A call made on the host's main thread while the host runs interactively runs its exchange on a
    thread of its own, while the main thread waits in an hs::BusyScope ("Zel", "Waiting for the
    server...") and ticks it every kTick: the person sees a progress window after 300 ms (the
    operation's own bars, else the scope's waiting bar), the windows keep being drawn and the input
    given meanwhile is dropped, as the call is synchronous for its caller. Every other call (another
    thread, a headless host, no host) runs its exchange where it is made. What the exchange raises
    reaches the caller. Each plug-in installs one at load (the model plug-in outside engine mode).

    Work a person waits on (ZelWaitedWork) is taken on in the same place only: one busy scope from
    its start to its end, in which its calls wait (ticking that scope) and Serve ticks it once
    kServeInterval has passed since the scope was last ticked. A call made while a tick draws (a
    repaint that asks the server) waits in a scope of its own, as ever. Not copyable.
*/
class ZelHostCallWaiter final : public ZelCallWaiter
{
public:
    static constexpr std::chrono::milliseconds kTick{25};
    // The longest the work's own steps keep the windows unserved (plus one step and one tick).
    static constexpr std::chrono::milliseconds kServeInterval{10};

    ZelHostCallWaiter();
    ~ZelHostCallWaiter() override;
    ZelHostCallWaiter(const ZelHostCallWaiter&) = delete;
    ZelHostCallWaiter& operator=(const ZelHostCallWaiter&) = delete;

    void Wait(const std::function<void()>& exchange) override;
    bool BeginWork() override;
    void Serve() override;
    void EndWork() override;

private:
    void Tick(hs::BusyScope& scope);

    // The work under way on the main thread (nested pairs count once) and its scope; main thread.
    int workDepth_ = 0;
    std::unique_ptr<hs::BusyScope> workScope_;
    std::chrono::steady_clock::time_point lastTick_;
    // A tick is under way (what it draws may call the server).
    bool ticking_ = false;
};
