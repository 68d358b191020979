/*
 * Holds a number and its text, edited through a slider. Slider changes set the number and derive
 * the text through the FormatNumber of the concrete kind, while SetValue stores the text as given
 * and parses the number from it.
 */
#include "ui/browser/ZelQueryParameterNumber.h"

#include "common/VyConversions.h"

#include <typeinfo>

ZelQueryParameterNumber::ZelQueryParameterNumber(int kindCode, std::wstring name, int markerFlag, double minimum,
                                                 double maximum, double step)
    : ZelQueryParameter(kindCode, std::move(name), markerFlag), minimum_(minimum), maximum_(maximum), step_(step)
{
}

ZelQueryParameterNumber::~ZelQueryParameterNumber() = default;

std::unique_ptr<juce::Component> ZelQueryParameterNumber::CreateEditor()
{
    auto slider = std::make_unique<InternalSliderWrapper>();
    slider->setSliderStyle(juce::Slider::IncDecButtons);
    // The range comes before the value, which is fitted to it: with 0 to 100 in steps of 5, 12
    // becomes 10.
    slider->setRange(minimum_, maximum_, step_);
    slider->addListener(this);
    slider->setValue(value_, juce::dontSendNotification);
    sliderValueChanged(slider.get()); // the text follows what the slider shows
    return slider;
}

const std::wstring& ZelQueryParameterNumber::GetDisplayText()
{
    return text_;
}

const std::wstring& ZelQueryParameterNumber::GetValue()
{
    return text_;
}

void ZelQueryParameterNumber::SetValue(const std::wstring& text)
{
    // Kept even when parsing fails; text and number then differ until an editor is made or moved.
    text_ = text;
    try
    {
        value_ = ParseDoubleForLocale(text, "C");
    }
    catch (const std::bad_cast&)
    {
        // the number stays
    }
}

void ZelQueryParameterNumber::sliderValueChanged(juce::Slider* slider)
{
    value_ = slider->getValue();
    text_ = FormatNumber(value_);
}

double ZelQueryParameterNumber::GetMinimum() const
{
    return minimum_;
}

double ZelQueryParameterNumber::GetMaximum() const
{
    return maximum_;
}

double ZelQueryParameterNumber::GetStep() const
{
    return step_;
}

void ZelQueryParameterNumber::CopyValueTo(ZelQueryParameterNumber& other) const
{
    // Both are copied, since the text need not be the formatted number.
    other.value_ = value_;
    other.text_ = text_;
}
