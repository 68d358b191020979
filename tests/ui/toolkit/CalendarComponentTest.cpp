/*
 * Drives CalendarComponent and VyJuceDateComponent by calling their handlers and setters by hand,
 * then reads the outcome through getters, so no window has to be opened. A CalendarRecorder
 * registered as listener logs the callbacks in order and can refuse a change of month or year,
 * which lets a test compare a whole exchange with an expected list. Months are zero-based, as in
 * juce::Time, while the strings from Ymd count from one, so February is 1 in a Noon call and 2 in
 * an event. Tests with calendar dates pin a time zone, because the day read from a juce::Time
 * depends on it.
 */
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/CalendarComponent.h"
#include "ui/toolkit/CalendarComponentListener.h"
#include "ui/toolkit/CalendarSettings.h"
#include "ui/toolkit/VyJuceDateComponent.h"

#include "ui/MousePress.h"
#include "ui/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
// The last argument asks for local time. Midday keeps the date unchanged if a clock change moves
// the time by an hour. The month is zero-based: Noon(2026, 1, 10) is 10 February 2026.
juce::Time Noon(int year, int month, int day)
{
    return juce::Time(year, month, day, 12, 0, 0, 0, true);
}

// Adds one to JUCE's zero-based month and pads nothing, so Noon(2024, 0, 15) becomes "2024-1-15".
// Expected strings must be written the same way.
std::string Ymd(juce::Time t)
{
    return std::to_string(t.getYear()) + "-" + std::to_string(t.getMonth() + 1) + "-" + std::to_string(t.getDayOfMonth());
}

// Pointer enter and exit are left out of the log, so the expected sequences hold only clicks,
// selections, permission questions and completed changes.
class CalendarRecorder : public CalendarComponentListener
{
public:
    void DayMouseEnter(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override {}
    void DayMouseExit(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override {}
    void DayClicked(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override
    {
        events.push_back("DayClicked");
    }
    void DateSelected(CalendarComponent&) override { events.push_back("DateSelected"); }
    bool CanChangeMonth(CalendarComponent&, juce::Time month) override
    {
        // Logged before the answer is given, so a refused request still leaves a trace.
        events.push_back("CanChangeMonth " + Ymd(month));
        return allowMonth;
    }
    void MonthChanged(CalendarComponent&) override { events.push_back("MonthChanged"); }
    bool CanChangeYear(CalendarComponent&, juce::Time month) override
    {
        events.push_back("CanChangeYear " + Ymd(month));
        return allowYear;
    }
    void YearChanged(CalendarComponent&) override { events.push_back("YearChanged"); }

    std::vector<std::string> events;
    // With both flags true the recorder only observes; a test clears one to veto that kind of
    // change.
    bool allowMonth = true;
    bool allowYear = true;
};

TEST(CalendarComponentTest, GridOfAMonthStartingOnSunday)
{
    // Madrid's clocks go forward on 29 March 2026, so the March grid checked further down contains
    // a 23-hour day.
    ScopedTimeZone zone("Europe/Madrid");
    CalendarComponent calendar(&GetCalendarSettings());
    calendar.SetDate(Noon(2026, 1, 10), false); // February 2026: 28 days, the 1st a Sunday
    EXPECT_EQ(calendar.GetMonthLabel().GetText(), "February");
    EXPECT_EQ(calendar.GetYearLabel().GetText(), "2026");
    EXPECT_EQ(calendar.GetWeekdayCell(0).GetText(), "Sun");
    EXPECT_EQ(calendar.GetWeekdayCell(6).GetText(), "Sat");

    for (int index = 0; index < 42; ++index)
    {
        ColouredTextComponent& cell = calendar.GetDayCell(index);
        SCOPED_TRACE(index);
        // Cells 0 to 27 are February and 28 to 41 are 1 to 14 March: index 28 gives 28 - 27 = 1,
        // index 41 gives 14.
        const bool inMonth = index < 28;
        const juce::Time date = cell.GetDate();
        EXPECT_EQ(date.getHours(), 12);
        EXPECT_EQ(date.getMonth(), inMonth ? 1 : 2);
        EXPECT_EQ(date.getDayOfMonth(), inMonth ? index + 1 : index - 27);
        EXPECT_EQ(cell.GetText(), juce::String(date.getDayOfMonth()));
        // Days outside the month keep their text but at a fifth of full opacity, 255 / 5 = 51.
        EXPECT_EQ(cell.GetTextColour().getAlpha(), inMonth ? 255 : 51);
        EXPECT_EQ(cell.GetBackgroundColour(), inMonth ? juce::Colour(0x00FFFFFFu) : juce::Colour(0x00FFFFFFu));
        EXPECT_EQ(cell.IsHighlighted(), index == 9);
    }
    EXPECT_EQ(calendar.GetSelectedCell(), &calendar.GetDayCell(9));

    calendar.SetDate(Noon(2026, 2, 29), false); // March 2026 begins on a Sunday too; DST on the 29th
    EXPECT_EQ(calendar.GetDayCell(0).GetDate().getDayOfMonth(), 1);
    EXPECT_EQ(calendar.GetDayCell(28).GetDate().getDayOfMonth(), 29);
    EXPECT_EQ(calendar.GetDayCell(29).GetDate().getDayOfMonth(), 30); // no day lost across the change
    EXPECT_EQ(calendar.GetSelectedCell(), &calendar.GetDayCell(28));
}

TEST(CalendarComponentTest, GridStartsOnTheSundayBeforeAndSelectsTheFirstMatchingCell)
{
    ScopedTimeZone zone("UTC");
    CalendarComponent calendar(&GetCalendarSettings());
    calendar.SetDate(Noon(2025, 11, 31), false); // December 2025: the 1st is a Monday
    // One November day leads the grid, so a December day's number equals its index and the 31st is
    // cell 31. January starts at cell 32, which puts the 10th in cell 41.
    EXPECT_EQ(Ymd(calendar.GetDayCell(0).GetDate()), "2025-11-30");
    EXPECT_EQ(calendar.GetSelectedCell(), &calendar.GetDayCell(31));
    EXPECT_EQ(Ymd(calendar.GetDayCell(41).GetDate()), "2026-1-10");
}

TEST(CalendarComponentTest, YearAndMonthWrapAndVetoes)
{
    ScopedTimeZone zone("UTC");
    CalendarComponent calendar(&GetCalendarSettings());
    CalendarRecorder recorder;
    calendar.AddListener(&recorder);
    calendar.SetDate(Noon(3000, 5, 1), false);
    // Years run from 1600 to 3000 as a ring: next from 3000 gives 1600, and previous from there
    // returns to 3000.
    calendar.buttonClicked(&calendar.GetNextYearButton());
    EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), 1600);
    calendar.buttonClicked(&calendar.GetPreviousYearButton());
    EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), 3000);

    struct Typed
    {
        const char* text;
        int year;
    };
    // A typed year outside the range goes to the opposite end: 1599 becomes 3000 and 3001 becomes
    // 1600. Empty text also ends at 3000, and 2024 is taken as typed.
    for (const Typed& typed : {Typed{"1599", 3000}, Typed{"3001", 1600}, Typed{"", 3000}, Typed{"2024", 2024}})
    {
        // Each case starts from 2000, so a result of 3000 or 1600 cannot be left over from the
        // case before.
        calendar.SetYear(2000);
        calendar.GetYearEditor().setText(typed.text, false);
        calendar.textEditorReturnKeyPressed(calendar.GetYearEditor());
        EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), typed.year) << typed.text;
        EXPECT_FALSE(calendar.GetYearEditor().isVisible());
    }

    calendar.SetDate(Noon(2024, 0, 15), false);
    calendar.buttonClicked(&calendar.GetPreviousMonthButton());
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 11);
    EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), 2024); // month buttons keep the year
    calendar.buttonClicked(&calendar.GetNextMonthButton());
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 0);
    EXPECT_EQ(Ymd(calendar.GetSelectedDate()), "2024-1-15"); // the selection stays

    recorder.events.clear();
    recorder.allowMonth = false;
    calendar.SetMonth(3);
    calendar.SetDate(Noon(2024, 4, 2), true);
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 0);
    EXPECT_EQ(Ymd(calendar.GetSelectedDate()), "2024-1-15");
    // Both questions carry the first of the wanted month, even though SetDate was given 2 May. The
    // year stays 2024, so no year question appears, and the refusal leaves the selected date alone
    // as well.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"CanChangeMonth 2024-4-1", "CanChangeMonth 2024-5-1"}));

    recorder.events.clear();
    recorder.allowMonth = true;
    recorder.allowYear = false;
    calendar.SetDate(Noon(2025, 0, 2), true); // a year veto stops before the month is asked
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"CanChangeYear 2025-1-1"}));
    EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), 2024);
}

TEST(CalendarComponentTest, WheelMonthListTodayAndDayCells)
{
    ScopedTimeZone zone("America/New_York");
    CalendarComponent calendar(&GetCalendarSettings());
    CalendarRecorder recorder;
    calendar.AddListener(&recorder);
    calendar.SetDate(Noon(2024, 5, 10), false);

    juce::MouseWheelDetails up{};
    up.deltaY = 1.0f;
    juce::MouseWheelDetails down{};
    down.deltaY = -1.0f;
    // A positive delta moves forward, June to July; the negative one on the year label moves back,
    // 2024 to 2023.
    calendar.ColouredTextMouseWheelMove(calendar.GetMonthLabel(), PressOn(calendar.GetMonthLabel()), up);
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 6);
    calendar.ColouredTextMouseWheelMove(calendar.GetYearLabel(), PressOn(calendar.GetYearLabel()), down);
    EXPECT_EQ(calendar.GetDisplayedMonth().getYear(), 2023);

    {
        ScriptedModalService service;
        // Pressing the month label opens a menu, and the scripted service picks "July" in place of
        // a user. The service lives only for this block.
        service.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "July"); });
        recorder.events.clear();
        calendar.ColouredTextMouseDown(calendar.GetMonthLabel(), PressOn(calendar.GetMonthLabel()));
        // the shown month again: no change, yet MonthChanged once
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"CanChangeMonth 2023-7-1", "CanChangeMonth 2023-7-1",
                                                              "MonthChanged"}));
    }

    calendar.SetDate(Noon(2024, 1, 10), false); // February 2024
    recorder.events.clear();
    ColouredTextComponent& selected = *calendar.GetSelectedCell();
    calendar.ColouredTextMouseDown(selected, PressOn(selected));
    // Pressing the cell that is already selected reports the click but no new DateSelected.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"DayClicked"}));

    recorder.events.clear();
    ColouredTextComponent& grey = calendar.GetDayCell(41); // a day of March
    // Copied before the click, because the click moves the grid to March and cell 41 then stands
    // for another day. February 2024 starts on a Thursday, so the cell is 9 March here and 6 April
    // afterwards.
    const juce::Time greyDate = grey.GetDate();
    calendar.ColouredTextMouseDown(grey, PressOn(grey));
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 2);
    EXPECT_EQ(Ymd(calendar.GetSelectedDate()), Ymd(greyDate));
    // The month is asked for and changed before the date is selected, and the click is reported
    // last.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"CanChangeMonth 2024-3-1", "MonthChanged", "DateSelected", "DayClicked"}));

    recorder.events.clear();
    calendar.buttonClicked(&calendar.GetTodayButton());
    EXPECT_EQ(Ymd(calendar.GetSelectedDate()), Ymd(juce::Time::getCurrentTime()));
    // Only the last event is checked, because the changes of month or year before it depend on the
    // day the test runs.
    EXPECT_EQ(recorder.events.back(), "DateSelected");
}

TEST(CalendarComponentTest, Layout)
{
    CalendarComponent calendar(&GetCalendarSettings());
    calendar.setSize(200, 150);
    // c = 13, t = 3, r = 16, q = 24
    EXPECT_EQ(calendar.GetPreviousYearButton().getBounds(), juce::Rectangle<int>(13, 3, 16, 16));
    EXPECT_EQ(calendar.GetYearLabel().getBounds(), juce::Rectangle<int>(29, 3, 32, 16));
    EXPECT_EQ(calendar.GetMonthLabel().getBounds(), juce::Rectangle<int>(109, 3, 62, 16));
    EXPECT_EQ(calendar.GetNextMonthButton().getBounds(), juce::Rectangle<int>(171, 3, 16, 16));
    EXPECT_EQ(calendar.GetWeekdayCell(6).getBounds(), juce::Rectangle<int>(157, 19, 24, 16));
    // Column 6 starts at 13 + 6 * 24 = 157. Above the sixth row lie the margin, the header, the
    // weekday row and five rows of days: 3 + 16 + 16 + 5 * 16 = 115.
    EXPECT_EQ(calendar.GetDayCell(41).getBounds(), juce::Rectangle<int>(157, 115, 24, 16));
    EXPECT_EQ(calendar.GetTodayButton().getBounds(), juce::Rectangle<int>(13, 131, 16, 16));
    // At 64 wide the editor reaches from x 13 to 77, over the previous-year button and the year
    // label.
    EXPECT_EQ(calendar.GetYearEditor().getBounds(), juce::Rectangle<int>(13, 3, 64, 16));
    int w = 0;
    int h = 0;
    calendar.getIdealSize(w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
}

TEST(VyJuceDateComponentTest, TimeZeroAndTheMonthItOpensOn)
{
    VyJuceDateComponent field;
    EXPECT_EQ(field.getText(), juce::Time::getCurrentTime().formatted("%d/%m/%Y"));
    // Time zero stands for "no date" in the field, so its text is empty.
    field.SetDate(juce::Time(0));
    EXPECT_EQ(field.getText(), "");

    struct Zone
    {
        const char* name;
        int year;
        int month;
    };
    // Time zero is midnight UTC on 1 January 1970. That is still 31 December 1969 in New York,
    // five hours behind, and already 01:00 on 1 January in Madrid, so the calendar opens on
    // different months.
    for (const Zone& zone : {Zone{"America/New_York", 1969, 11}, Zone{"Europe/Madrid", 1970, 0}})
    {
        ScopedTimeZone scoped(zone.name);
        field.GetCalendar().SetDate(field.GetDate(), false); // what opening the pop-up does first
        EXPECT_EQ(field.GetCalendar().GetDisplayedMonth().getYear(), zone.year) << zone.name;
        EXPECT_EQ(field.GetCalendar().GetDisplayedMonth().getMonth(), zone.month) << zone.name;
    }
}
} // namespace
