#include "ui/browser/ZelQueryParameterDate.h"

#include "common/VyConversions.h"
#include "common/VyDateUtils.h"

#include <cstdio>
#include <typeinfo>

ZelQueryParameterDate::ZelQueryParameterDate(std::wstring name, int markerFlag)
    : ZelQueryParameter(4, std::move(name), markerFlag)
{
}

ZelQueryParameterDate::~ZelQueryParameterDate() = default;

std::unique_ptr<juce::Component> ZelQueryParameterDate::CreateEditor()
{
    auto field = std::make_unique<VyJuceDateComponent>();
    field->setWantsKeyboardFocus(true);
    field->AddListener(this);
    if (value_.empty())
        SetValue(std::to_wstring(GetCurrentTimeSeconds()));
    std::int64_t seconds = 0;
    try
    {
        seconds = ParseInt64ForLocale(value_, "C");
    }
    catch (const std::bad_cast&)
    {
        return field; // no date shown, texts unchanged
    }
    field->SetDate(juce::Time(seconds * 1000));
    DateChanged(field.get());
    return field;
}

const std::wstring& ZelQueryParameterDate::GetDisplayText()
{
    return display_;
}

const std::wstring& ZelQueryParameterDate::GetValue()
{
    return value_;
}

void ZelQueryParameterDate::SetValue(const std::wstring& text)
{
    value_ = text;
    try
    {
        display_ = FormatTime(ParseInt64ForLocale(text, "C"), L"%d/%m/%Y");
    }
    catch (const std::bad_cast&)
    {
        // the display text stays
    }
}

std::unique_ptr<ZelQueryParameter> ZelQueryParameterDate::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterDate>(GetName(), GetMarkerFlag());
    clone->value_ = value_;
    clone->display_ = display_;
    return clone;
}

void ZelQueryParameterDate::DateChanged(VyJuceDateComponent* field)
{
    const juce::Time date = field->GetDate();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.getDayOfMonth(), date.getMonth() + 1, date.getYear());
    display_ = juce::String(text).toWideCharPointer();
    value_ = std::to_wstring(ParseDate(text, false));
}
