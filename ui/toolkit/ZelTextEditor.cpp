/*
 * Passes Return and Escape on to the parent components, except for Return held down in a
 * multi-line field.
 */
#include "ui/toolkit/ZelTextEditor.h"

ZelTextEditor::ZelTextEditor(const juce::String& componentName, juce::juce_wchar passwordCharacter)
    : juce::TextEditor(componentName, passwordCharacter)
{
    setEscapeAndReturnKeysConsumed(false);
}

ZelTextEditor::~ZelTextEditor() = default;

bool ZelTextEditor::keyStateChanged(bool isKeyDown)
{
    // Asks for the key's present state, so any key change while Return is held is answered here.
    if (isMultiLine() && juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey))
        return true;
    return juce::TextEditor::keyStateChanged(isKeyDown);
}
