/*
 * Checks that a date parameter, its value text and its editor field stay in step, under each of
 * three time zones. The value text counts seconds since 1970, and the field sends back the local
 * midnight of the day it shows. Creating an editor is itself a write: it turns an empty or
 * readable value into such a midnight, while text that gives no date is left alone.
 */
#include "common/VyDateUtils.h"
#include "ui/ScopedTimeZone.h"
#include "ui/browser/ZelQueryParameterDate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ctime>
#include <string>

namespace
{
class DateParameterZone : public ::testing::TestWithParam<const char*>
{
protected:
    // Set before the test body, because the expected dates are worked out in local time as well as
    // the tested ones.
    void SetUp() override { zone_ = std::make_unique<ScopedTimeZone>(GetParam()); }
    void TearDown() override { zone_.reset(); }

private:
    std::unique_ptr<ScopedTimeZone> zone_;
};

std::int64_t TodaysMidnight()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Makes mktime work out daylight saving for midnight itself; the flag of the present moment
    // could be an hour wrong on a day when the clocks change.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST_P(DateParameterZone, OpenedEmptyShowsTodayAndSendsItsMidnight)
{
    ZelQueryParameterDate date(L"d", 0);
    EXPECT_EQ(date.GetValue(), L"");
    std::unique_ptr<juce::Component> editor = date.CreateEditor();
    auto& field = dynamic_cast<VyJuceDateComponent&>(*editor);
    EXPECT_TRUE(field.getWantsKeyboardFocus());
    const juce::String today = juce::Time::getCurrentTime().formatted("%d/%m/%Y");
    EXPECT_EQ(field.getText(), today);
    EXPECT_EQ(date.GetDisplayText(), today.toWideCharPointer());
    EXPECT_EQ(date.GetValue(), std::to_wstring(TodaysMidnight()));
}

TEST_P(DateParameterZone, FieldValueGarbageAndClone)
{
    ZelQueryParameterDate date(L"d", 0);
    const std::int64_t midnight = ParseDate("15/03/2024", false);
    date.SetValue(std::to_wstring(midnight + 3600)); // any time of the day
    EXPECT_EQ(date.GetDisplayText(), L"15/03/2024");
    date.SetValue(L"garbage");
    EXPECT_EQ(date.GetValue(), L"garbage");
    EXPECT_EQ(date.GetDisplayText(), L"15/03/2024");

    std::unique_ptr<juce::Component> broken = date.CreateEditor(); // does not parse: no date set
    EXPECT_EQ(date.GetValue(), L"garbage");

    date.SetValue(std::to_wstring(midnight + 7200));
    std::unique_ptr<juce::Component> editor = date.CreateEditor();
    EXPECT_EQ(date.GetValue(), std::to_wstring(midnight)); // the handler ran once at creation
    auto& field = dynamic_cast<VyJuceDateComponent&>(*editor);
    // JUCE counts months from 0, so 6 is July. The time given is noon, yet the value sent below is
    // that day's midnight.
    field.SetDate(juce::Time(2024, 6, 4, 12, 0, 0, 0, true));
    date.DateChanged(&field);
    EXPECT_EQ(date.GetDisplayText(), L"04/07/2024");
    EXPECT_EQ(date.GetValue(), std::to_wstring(ParseDate("04/07/2024", false)));
    EXPECT_EQ(date.Clone()->GetValue(), date.GetValue());
    EXPECT_EQ(date.Clone()->GetDisplayText(), L"04/07/2024");
}

// A corrupt stored value far outside the calendar is treated as one that does not parse: the field
// is not given it, the value and the display text stay.
TEST_P(DateParameterZone, ACorruptStoredDateShowsNoDateAndKeepsItsText)
{
    const std::int64_t midnight = ParseDate("15/03/2024", false);
    // The first two are the limits of a 64-bit integer. In UTC, 253370764800 is the first second
    // of the year 9999 and -62104060801 the last second of the year 1.
    for (const wchar_t* corrupt : {L"9223372036854775807", L"-9223372036854775808", L"253370764800", L"-62104060801"})
    {
        ZelQueryParameterDate date(L"d", 0);
        // A good date goes in first, so that there is a display text for the corrupt value to
        // leave in place.
        date.SetValue(std::to_wstring(midnight));
        date.SetValue(corrupt);
        EXPECT_EQ(date.GetDisplayText(), L"15/03/2024");
        std::unique_ptr<juce::Component> editor = date.CreateEditor();
        auto& field = dynamic_cast<VyJuceDateComponent&>(*editor);
        EXPECT_EQ(field.GetDate().getYear(), juce::Time::getCurrentTime().getYear()) << "the field keeps its own date";
        EXPECT_EQ(date.GetValue(), corrupt);
        EXPECT_EQ(date.GetDisplayText(), L"15/03/2024");
    }
    ZelQueryParameterDate last(L"d", 0);
    last.SetValue(L"253370764799"); // the last second of the year 9998 (UTC)
    std::unique_ptr<juce::Component> editor = last.CreateEditor();
    const int year = dynamic_cast<VyJuceDateComponent&>(*editor).GetDate().getYear();
    // Madrid is an hour ahead of UTC in winter, so this second already falls on 1 January 9999
    // there; in New York it is still 31 December 9998.
    EXPECT_TRUE(year == 9998 || year == 9999) << year;
    EXPECT_NE(last.GetValue(), L"253370764799") << "shown and sent as that local day's midnight";
}

INSTANTIATE_TEST_SUITE_P(Zones, DateParameterZone, ::testing::Values("UTC", "America/New_York", "Europe/Madrid"),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // America/New_York becomes America_New_York.
                             std::string name(info.param);
                             for (char& c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });
} // namespace
