#pragma once
// A date query parameter.

#include "ui/browser/ZelQueryParameter.h"
#include "ui/toolkit/VyJuceDateComponent.h"

/**
    Kind 4: the value text is the seconds since 1970 of the day's local midnight, as decimal text;
    the display text is day/month/year ("%d/%m/%Y"). The editor is a VyJuceDateComponent; an empty
    value becomes the current time when the editor is made. A value that does not read as an
    integer leaves the display text. Message thread only.
*/
class ZelQueryParameterDate : public ZelQueryParameter, public VyJuceDateComponent::Listener
{
public:
    ZelQueryParameterDate(std::wstring name, int markerFlag);
    ~ZelQueryParameterDate() override;

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    void SetValue(const std::wstring& text) override;
    std::unique_ptr<ZelQueryParameter> Clone() const override;

    void DateChanged(VyJuceDateComponent* field) override;

private:
    std::wstring value_;
    std::wstring display_;
};
