#pragma once
// A dialog's button whose shortcut key clicks it once, also while it has the keyboard focus.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A text button for a dialog's OK, Cancel and the like. Its shortcut key, pressed at the keyboard
    while the button has the keyboard focus, clicks it once: the shortcut clicks it when the key is
    released, so the press itself is left alone (a plain button clicks on the press as the focused
    button, then again as its shortcut). A key sent without the keyboard (no key held down) clicks
    it as the focused button. Return and Space press the button that has the keyboard focus. Message
    thread only.
*/
class VyDialogButton final : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    bool keyPressed(const juce::KeyPress& key) override;
};
