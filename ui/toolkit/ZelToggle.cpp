/*
 * Clicks the toggle on Space and declines other keys.
 */
#include "ui/toolkit/ZelToggle.h"

ZelToggle::ZelToggle(const juce::String& buttonName) : juce::ToggleButton(buttonName)
{
}

ZelToggle::~ZelToggle() = default;

bool ZelToggle::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey || !isEnabled())
        return false;
    // The click is posted, so the toggle state has not changed yet on return.
    triggerClick();
    return true;
}
