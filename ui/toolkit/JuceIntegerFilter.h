#pragma once
// Keeps a text field's content an integer.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A text field's input filter that lets through only input after which the whole text still reads
    as an int in the "C" locale (white space around it allowed); anything else, a decimal point
    included, is dropped whole. Nothing is reported to the user.
*/
class JuceIntegerFilter : public juce::TextEditor::InputFilter
{
public:
    JuceIntegerFilter();
    ~JuceIntegerFilter() override;

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;
};
