#pragma once
// The program's text label.

#include <juce_gui_basics/juce_gui_basics.h>

/** A juce::Label that can tell how wide its text is. Message thread only. */
class ZelLabel : public juce::Label
{
public:
    ZelLabel(const juce::String& componentName, const juce::String& labelText);
    ~ZelLabel() override;

    /** The width of the current text in the current font plus the left and right border. */
    int GetTextWidth() const;
};
