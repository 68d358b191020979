#include "ui/browser/ZelQueryParameterDate.h"

#include "common/VyConversions.h"
#include "common/VyDateUtils.h"

#include <cstdio>
#include <optional>
#include <typeinfo>

namespace
{
// The dates a stored value may stand for: the years 2 to 9998 (UTC), in seconds since 1970, so
// that the local date in any time zone lies within the years 1 to 9999 that the field shows.
constexpr std::int64_t kEarliestSeconds = -62104060800;
constexpr std::int64_t kLatestSeconds = 253370764799;

// The seconds of a stored value; none when it is not a number or lies outside those years (a
// corrupt stored text, whose milliseconds might overflow).
std::optional<std::int64_t> StoredSeconds(const std::wstring& text)
{
    try
    {
        const std::int64_t seconds = ParseInt64ForLocale(text, "C");
        if (seconds < kEarliestSeconds || seconds > kLatestSeconds)
            return std::nullopt;
        return seconds;
    }
    catch (const std::bad_cast&)
    {
        return std::nullopt;
    }
}
} // namespace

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
    const std::optional<std::int64_t> seconds = StoredSeconds(value_);
    if (!seconds)
        return field; // no date shown, texts unchanged
    field->SetDate(juce::Time(*seconds * 1000));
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
    // A text that is no date within those years leaves the display text as it was.
    if (const std::optional<std::int64_t> seconds = StoredSeconds(text))
        display_ = FormatTime(*seconds, L"%d/%m/%Y");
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
