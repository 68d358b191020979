#pragma once
// Hears when a ZelListBox gains or loses the keyboard focus.

#include <juce_gui_basics/juce_gui_basics.h>

class ZelListBox;

/** Focus notifications of a ZelListBox; both default to nothing. */
class ZelListBoxListener
{
public:
    virtual ~ZelListBoxListener() = default;

    virtual void FocusGained(juce::Component::FocusChangeType cause, ZelListBox* listBox);
    virtual void FocusLost(juce::Component::FocusChangeType cause, ZelListBox* listBox);
};
