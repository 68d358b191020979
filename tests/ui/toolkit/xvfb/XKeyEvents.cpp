#include "XKeyEvents.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

bool SendXKey(juce::Component& component, unsigned long keySymbol)
{
    juce::ComponentPeer* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const auto window = static_cast<Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = 0;
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, static_cast<KeySym>(keySymbol));
    event.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    XFlush(display);
    event.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    XFlush(display);
    XCloseDisplay(display);
    return true;
}
