#include "ui/toolkit/VyToolkitFrames.h"

#include <juce_gui_basics/juce_gui_basics.h>
// After the module, whose headers it uses.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

// The toolkit's window system, as the toolkit shows it to code that hosts it, after the X headers
// it is declared with (the toolkit's own list). Kept out of the unity build: the X headers' macros
// (None, Bool, Status) would reach the sources compiled with this one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xmd.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#if JUCE_USE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif
#if JUCE_USE_XINERAMA
#include <X11/extensions/Xinerama.h>
#endif
#if JUCE_USE_XSHM
#include <X11/extensions/XShm.h>
#endif
#if JUCE_USE_XCURSOR
#include <X11/Xcursor/Xcursor.h>
#endif
#undef SIZEOF
#undef KeyPress
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>

#include <vector>

namespace
{
// The frame rate the toolkit's windows keep while the host paints: none. The toolkit stops a
// window's frame timer when the rate it reads is not positive (a rate that rounds to 0 it takes for
// 100 frames a second).
constexpr double kNoFrames = -1.0;
// Rounds of drawing and of handling what the connection read meanwhile, before each wait.
constexpr int kRounds = 3;

// Input taken out of the toolkit's queue while a busy state showed (HoldWaitingInput).
std::vector<XEvent>& HeldInput()
{
    static std::vector<XEvent> held;
    return held;
}

// The X protocol's input event types (KeyPress is undefined above, where it would shadow the
// toolkit's class): key press and release, button press and release.
constexpr int kFirstInputEvent = 2;
constexpr int kLastInputEvent = 5;

Bool IsInput(::Display*, XEvent* event, XPointer)
{
    return event->type >= kFirstInputEvent && event->type <= kLastInputEvent ? True : False;
}

// The toolkit's X connection; null without one.
::Display* ToolkitDisplay()
{
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr && system->isX11Available() ? system->getDisplay() : nullptr;
}

bool& HostPaintsFlag()
{
    static bool hostPaints = false;
    return hostPaints;
}

// A window's frame timer runs at the refresh rate of the display it is on, read when the window is
// made or moved. The displays are read again from the X server when its screens or settings change,
// which brings their own rates back: set again before each paint, for the windows made after it.
void StopFrameTimers()
{
    // Desktop owns its displays; it only hands them out as constant.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    for (juce::Displays::Display& display : displays.displays)
        if (display.verticalFrequencyHz != kNoFrames)
            display.verticalFrequencyHz = kNoFrames;
}
} // namespace

void VyToolkitFrames::HostPaints()
{
    HostPaintsFlag() = true;
    StopFrameTimers();
}

bool VyToolkitFrames::IsHostPainting()
{
    return HostPaintsFlag();
}

void VyToolkitFrames::PaintPending()
{
    if (!HostPaintsFlag())
        return;
    juce::XWindowSystem* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || !system->isX11Available())
        return;
    StopFrameTimers();
    ::Display* display = system->getDisplay();
    juce::X11Symbols& x = *juce::X11Symbols::getInstance();
    // Events the toolkit's connection has read already (waiting for a reply, or for the completion
    // of a picture) no longer show on its descriptor, and the host would sleep on them: handled
    // here, and what they ask drawn too. A few rounds at most; the rest comes with the next wake.
    for (int round = 0; round < kRounds; ++round)
    {
        // What a window's frame does: the completions of its earlier pictures taken in, then
        // whatever it has pending drawn (not before the server took the previous picture).
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        {
            if (juce::ComponentPeer* peer = juce::ComponentPeer::getPeer(i))
            {
                system->processPendingPaintsForWindow(
                    static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle())));
                peer->performAnyPendingRepaintsNow();
            }
        }
        int connection = -1;
        {
            // The pictures go to the server now, not when the toolkit next reads from it.
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            x.xFlush(display);
            if (x.xEventsQueued(display, QueuedAlready) > 0)
                connection = x.xConnectionNumber(display);
        }
        if (connection < 0 || round + 1 == kRounds)
            return;
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
    }
}

void VyToolkitFrames::Stop()
{
    if (!HostPaintsFlag())
        return;
    HostPaintsFlag() = false;
    // The displays' own rates, read again from the X server.
    const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays()).refresh();
}

void VyToolkitFrames::HoldWaitingInput()
{
    ::Display* display = ToolkitDisplay();
    if (display == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XEventsQueued(display, QueuedAfterReading);
    XEvent event{};
    while (XCheckIfEvent(display, &event, &IsInput, nullptr))
        HeldInput().push_back(event);
}

void VyToolkitFrames::ReleaseHeldInput()
{
    std::vector<XEvent> held;
    held.swap(HeldInput());
    ::Display* display = ToolkitDisplay();
    if (display == nullptr || held.empty())
        return;
    int connection = -1;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        for (auto event = held.rbegin(); event != held.rend(); ++event)
            XPutBackEvent(display, &*event);
        connection = XConnectionNumber(display);
    }
    // The queue's events do not show on the connection's descriptor: they are handled now, after
    // the work (the caller is where the work ended, not inside it).
    juce::MessageManager::callAsync([connection] { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection); });
}
