#pragma once
// Real key events of the X server for the tests with windows.

#include <juce_gui_basics/juce_gui_basics.h>

/** Sends a key press and a key release of the X key symbol (e.g. XK_Return, 0xff0d) to the
    component's window through the X server (XSendEvent), so JUCE sees them as it sees typing: the
    key is down between the two (keyStateChanged, button shortcuts). False when the component has
    no window or no display is open. */
bool SendXKey(juce::Component& component, unsigned long keySymbol);

/** Gives the component's window the X input focus (XSetInputFocus): the keys typed go there. False
    when the component has no window or no display is open. */
bool FocusXWindowOf(juce::Component& component);

/** Moves the pointer to the screen point through the X server's XTest extension (the windows under
    it get motion, enter and leave events). False without a display or the extension. */
bool MoveXPointer(int x, int y);

/** Types the key (press and release) at the keyboard through the X server's XTest extension: it goes
    to whichever window has the input focus. False without a display or the extension. */
bool TypeXKey(unsigned long keySymbol);
