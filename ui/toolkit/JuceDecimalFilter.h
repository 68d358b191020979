#pragma once
// Keeps a text field's content a decimal number.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A text field's input filter that lets through only input after which the whole text still reads
    as a decimal number in the "C" locale (white space around it allowed). Input that would not is
    dropped whole: a keystroke or a paste either goes in unchanged or not at all. So a lone point or
    minus sign cannot start a field; a minus goes in front of digits already there. Nothing is
    reported to the user.
*/
class JuceDecimalFilter : public juce::TextEditor::InputFilter
{
public:
    JuceDecimalFilter();
    ~JuceDecimalFilter() override;

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;
};
