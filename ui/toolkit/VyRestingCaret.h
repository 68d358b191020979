#pragma once
// A text field's caret that stops blinking, and its timer, while the field has no keyboard focus.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The toolkit's caret blinks with a timer of its own that runs from the first time the field
    places it until the field goes, focused or not, hidden or not: every text field of a palette
    woke the process (and the toolkit's timer thread twice) about three times a second to hide a
    caret that was hidden already. This caret stops its timer at a tick that finds its field
    without the keyboard focus; the field places its caret again when it gains the focus, which
    starts the timer again. With the focus it blinks as the toolkit's does. Message thread only.
*/
class VyRestingCaret final : public juce::CaretComponent
{
public:
    /** The owner is the text field (never null: a caret without one is the toolkit's own). */
    explicit VyRestingCaret(juce::Component* keyFocusOwner);

    void setCaretPosition(const juce::Rectangle<int>& characterArea) override;

private:
    void timerCallback() override;
    bool OwnerHasFocus() const;
    void StopBlinking();

    juce::Component* const owner_;
};
