/*
 * Measures the label afresh on each call, so a changed text, font or border changes the result.
 */
#include "ui/toolkit/ZelLabel.h"

#include "ui/toolkit/VyFonts.h"

ZelLabel::ZelLabel(const juce::String& componentName, const juce::String& labelText)
    : juce::Label(componentName, labelText)
{
}

ZelLabel::~ZelLabel() = default;

int ZelLabel::GetTextWidth() const
{
    return TextWidth(getFont(), getText()) + getBorderSize().getLeftAndRight();
}
