#pragma once
// The editor of decimal properties (type 3).

#include "ui/properties/ZelNumberPropertyComponent.h"

/** A number field that admits decimal input and writes the property's decimal values. */
class ZelDecimalPropertyComponent : public ZelNumberPropertyComponent
{
public:
    using InternalWrapperComponent = ZelNumberPropertyComponent::InternalWrapperComponent;

    ZelDecimalPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelDecimalPropertyComponent() override;

protected:
    juce::TextEditor::InputFilter* MakeInputFilter() const override;
    juce::String GetShownText() const override;
    void WriteValue(const juce::String& text) override;
    void WriteSecondValue(const juce::String& text) override;
};
