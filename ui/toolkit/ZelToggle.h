#pragma once
// The program's check box: the space bar toggles it, Return goes to the dialog.

#include <juce_gui_basics/juce_gui_basics.h>

/** A juce::ToggleButton whose only key is Space: when enabled it clicks the toggle; every other
    key (Return included) is passed on, bypassing the button's own key handling. Message thread only. */
class ZelToggle : public juce::ToggleButton
{
public:
    explicit ZelToggle(const juce::String& buttonName);
    ~ZelToggle() override;

    bool keyPressed(const juce::KeyPress& key) override;
};
