#include "ui/toolkit/VyBusyToolkit.h"

#include "host/progress/BusyScope.h"
#include "ui/toolkit/VyToolkitFrames.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/socket.h>

#include <memory>
#include <vector>

namespace
{

// The descriptor of the toolkit's display connection among those it registered: the one socket
// whose peer has an address (the X server's); the toolkit's message queue is an unnamed socket pair.
// -1 when there is none (no display).
int ToolkitDisplayDescriptor()
{
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            continue;
        if (address.ss_family != AF_UNIX || length > sizeof(sa_family_t))
            return fd;
    }
    return -1;
}

// Held modal while a call keeps the thread: the toolkit hands it every input meant for other
// components, and it does nothing with it.
class InputBlocker final : public juce::Component
{
public:
    InputBlocker() { setInterceptsMouseClicks(false, false); }
    void inputAttemptWhenModal() override {}
    bool keyPressed(const juce::KeyPress&) override { return true; }
};

// The blockers of the busy scopes under way, innermost last (scopes nest).
std::vector<std::unique_ptr<InputBlocker>>& Blockers()
{
    static std::vector<std::unique_ptr<InputBlocker>> blockers;
    return blockers;
}

void Begin()
{
    // What was typed before the busy state showed is the user's: kept out of the blocker's way
    // and handed to the toolkit after the work.
    if (Blockers().empty())
        VyToolkitFrames::HoldWaitingInput();
    auto blocker = std::make_unique<InputBlocker>();
    blocker->enterModalState(false);
    Blockers().push_back(std::move(blocker));
}

void Tick()
{
    if (const int display = ToolkitDisplayDescriptor(); display >= 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(display);
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (juce::ComponentPeer* peer = juce::ComponentPeer::getPeer(i))
            peer->performAnyPendingRepaintsNow();
}

void End()
{
    if (Blockers().empty())
        return;
    std::unique_ptr<InputBlocker> blocker = std::move(Blockers().back());
    Blockers().pop_back();
    if (blocker->isCurrentlyModal(false))
        blocker->exitModalState(0);
    if (Blockers().empty())
        VyToolkitFrames::ReleaseHeldInput();
}

} // namespace

void InstallBusyToolkitHooks()
{
    hs::BusyScope::SetToolkitHooks({&Begin, &Tick, &End});
}

void RemoveBusyToolkitHooks()
{
    hs::BusyScope::SetToolkitHooks({});
    Blockers().clear();
}
