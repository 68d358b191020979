#pragma once
// Names and colours of the calendar, one record for the whole process.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

/** The calendar's first day of week (0 Sunday, as juce::Time::getDayOfWeek counts), the colours
    (text, background) of each weekday and the day and month names, shown untranslated. */
struct CalendarSettings
{
    CalendarSettings();

    int firstDayOfWeek = 0;
    std::array<std::pair<juce::Colour, juce::Colour>, 7> weekdayColours;
    std::array<juce::String, 7> dayNames;
    std::array<juce::String, 12> monthNames;
};

/** The process-wide record, built with its defaults on first use and never changed. */
const CalendarSettings& GetCalendarSettings();
