/*
 * Returns false for Return, which in JUCE means unused, so the key travels on to the parent
 * components.
 */
#include "ui/panels/ComboBoxNoReturnKey.h"

ComboBoxNoReturnKey::ComboBoxNoReturnKey(const juce::String& componentName) : ZelComboBox(componentName) {}

ComboBoxNoReturnKey::~ComboBoxNoReturnKey() = default;

bool ComboBoxNoReturnKey::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey)
        return false;
    return ZelComboBox::keyPressed(key);
}
