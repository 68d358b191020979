/*
 * Adapts the shared number editor to decimals: it supplies the input filter, turns the property's
 * value into the shown text and parses edited text back into the first or second value.
 */
#include "ui/properties/ZelDecimalPropertyComponent.h"

#include "ui/toolkit/JuceDecimalFilter.h"

ZelDecimalPropertyComponent::ZelDecimalPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelNumberPropertyComponent(property)
{
    // Called here and not in the base constructor, where the overrides below would not yet be in
    // effect.
    MakeBody(filterMode);
}

ZelDecimalPropertyComponent::~ZelDecimalPropertyComponent() = default;

juce::TextEditor::InputFilter* ZelDecimalPropertyComponent::MakeInputFilter() const
{
    return new JuceDecimalFilter();
}

juce::String ZelDecimalPropertyComponent::GetShownText() const
{
    return juce::String(GetProperty().GetDecimalValue());
}

void ZelDecimalPropertyComponent::WriteValue(const juce::String& text)
{
    GetProperty().SetDecimalValue(text.getDoubleValue());
}

void ZelDecimalPropertyComponent::WriteSecondValue(const juce::String& text)
{
    GetProperty().SetSecondDecimalValue(text.getDoubleValue());
}
