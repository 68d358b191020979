#include "ui/toolkit/VyDialogButton.h"

bool VyDialogButton::keyPressed(const juce::KeyPress& key)
{
    if (isRegisteredForShortcut(key) && juce::KeyPress::isKeyCurrentlyDown(key.getKeyCode()))
        return false;
    // Space presses the focused button, as Return does.
    if (key.isKeyCode(juce::KeyPress::spaceKey) && isEnabled())
    {
        triggerClick();
        return true;
    }
    return juce::TextButton::keyPressed(key);
}
