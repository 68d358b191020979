#pragma once
// What the Integer and Double query parameters share: a bounded number edited with a slider.

#include "ui/browser/ZelQueryParameter.h"
#include "ui/browser/ZelQuerySliderWrapper.h"

/** A number between minimum and maximum in steps, edited with a ZelQuerySliderWrapper in
    IncDecButtons style. The text (display and value alike) is written by FormatNumber from the
    slider's value; SetValue takes the text as it is and the number from it when it parses ("C"
    locale), else the number stays. Message thread only. */
class ZelQueryParameterNumber : public ZelQueryParameter, public juce::Slider::Listener
{
public:
    using InternalSliderWrapper = ZelQuerySliderWrapper;

    ZelQueryParameterNumber(int kindCode, std::wstring name, int markerFlag, double minimum, double maximum,
                            double step);
    ~ZelQueryParameterNumber() override;

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    void SetValue(const std::wstring& text) override;

    void sliderValueChanged(juce::Slider* slider) override;

    double GetMinimum() const;
    double GetMaximum() const;
    double GetStep() const;

protected:
    virtual std::wstring FormatNumber(double value) const = 0;
    void CopyValueTo(ZelQueryParameterNumber& other) const;

private:
    const double minimum_;
    const double maximum_;
    const double step_;
    double value_ = 0.0;
    std::wstring text_;
};
