#pragma once
// The program's text field: Return and Escape are left to the enclosing dialog.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A juce::TextEditor that does not keep Return and Escape, so they reach the dialog's default and
    cancel buttons. A multi-line editor keeps Return while it is held (keyStateChanged answers true),
    so the dialog's shortcut does not fire as the line break is typed. Message thread only.
*/
class ZelTextEditor : public juce::TextEditor
{
public:
    /** passwordCharacter 0 shows the text. */
    ZelTextEditor(const juce::String& componentName, juce::juce_wchar passwordCharacter);
    ~ZelTextEditor() override;

    bool keyStateChanged(bool isKeyDown) override;
};
