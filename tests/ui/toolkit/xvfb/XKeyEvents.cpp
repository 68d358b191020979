/*
 * Drives the X server from the tests over a connection of its own, apart from the toolkit's. Each
 * function opens the default display, issues its requests, pushes them out and closes the
 * connection again, so no state is kept between calls. The toolkit sees the results only when its
 * own message loop next runs, so a caller pumps messages before checking them.
 */
#include "XKeyEvents.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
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
    // Zeroed, so the state field holds no modifiers: XK_A and XK_a share a keycode, and both
    // arrive as the unshifted key.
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

bool FocusXWindowOf(juce::Component& component)
{
    juce::ComponentPeer* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const auto window = static_cast<Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    // The X server answers with a BadMatch error if the window is not viewable, so it must be
    // mapped first.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool TypeXKey(unsigned long keySymbol)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool usable = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    if (usable) {
        const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(keySymbol));
        // The last argument is a delay in milliseconds; CurrentTime is 0, so press and release
        // follow at once.
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return usable;
}

bool MoveXPointer(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool usable = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    if (usable)
    {
        // Screen -1 means the one the pointer is on; x and y are absolute root coordinates.
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return usable;
}
