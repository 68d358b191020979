#pragma once
// The editor of integer properties (type 2).

#include "ui/properties/ZelNumberPropertyComponent.h"

/** A number field that admits integer input and writes the property's integer values. */
class ZelNumericPropertyComponent : public ZelNumberPropertyComponent
{
public:
    using InternalWrapperComponent = ZelNumberPropertyComponent::InternalWrapperComponent;

    ZelNumericPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelNumericPropertyComponent() override;

protected:
    juce::TextEditor::InputFilter* MakeInputFilter() const override;
    juce::String GetShownText() const override;
    void WriteValue(const juce::String& text) override;
    void WriteSecondValue(const juce::String& text) override;
};
