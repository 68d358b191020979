#pragma once
// A yes/no query parameter.

#include "ui/browser/ZelQueryParameter.h"

/** Kind 5: sends "1" or "0" and shows the translation of "yes" or "no". Any text that does not read
    as a non-zero integer means no. The editor is a juce::ToggleButton. Message thread only. */
class ZelQueryParameterBool : public ZelQueryParameter, public juce::Button::Listener
{
public:
    ZelQueryParameterBool(std::wstring name, int markerFlag);
    ~ZelQueryParameterBool() override;

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    void SetValue(const std::wstring& text) override;
    std::unique_ptr<ZelQueryParameter> Clone() const override;

    void buttonClicked(juce::Button* button) override;

private:
    void SetState(bool on);

    std::wstring value_;
    std::wstring display_;
};
