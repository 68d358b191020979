#include "ui/toolkit/VyDialogButton.h"

bool VyDialogButton::keyPressed(const juce::KeyPress& key)
{
    if (isRegisteredForShortcut(key) && juce::KeyPress::isKeyCurrentlyDown(key.getKeyCode()))
        return false;
    return juce::TextButton::keyPressed(key);
}
