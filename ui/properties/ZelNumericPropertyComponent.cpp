/*
 * Supplies the integer side of the number editor: a digit filter, the shown text and the two
 * writes, where text such as "12" becomes 12.
 */
#include "ui/properties/ZelNumericPropertyComponent.h"

#include "ui/toolkit/JuceIntegerFilter.h"

ZelNumericPropertyComponent::ZelNumericPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelNumberPropertyComponent(property)
{
    // Called here and not in the base constructor, because building the body calls this class's
    // overrides.
    MakeBody(filterMode);
}

ZelNumericPropertyComponent::~ZelNumericPropertyComponent() = default;

juce::TextEditor::InputFilter* ZelNumericPropertyComponent::MakeInputFilter() const
{
    return new JuceIntegerFilter();
}

juce::String ZelNumericPropertyComponent::GetShownText() const
{
    return juce::String(GetProperty().GetIntValue());
}

void ZelNumericPropertyComponent::WriteValue(const juce::String& text)
{
    GetProperty().SetIntValue(text.getIntValue());
}

void ZelNumericPropertyComponent::WriteSecondValue(const juce::String& text)
{
    GetProperty().SetSecondIntValue(text.getIntValue());
}
