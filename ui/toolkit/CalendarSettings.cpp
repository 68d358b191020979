/*
 * Fills the shared calendar record with its default names and colours.
 */
#include "ui/toolkit/CalendarSettings.h"

CalendarSettings::CalendarSettings()
    : dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      monthNames{"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"}
{
    // All seven weekdays start with opaque black text on a fully transparent background, so what
    // lies behind a cell shows through.
    for (auto& colours : weekdayColours)
        colours = {juce::Colour(0xFF000000u), juce::Colour(0x00FFFFFFu)};
}

const CalendarSettings& GetCalendarSettings()
{
    static const CalendarSettings settings;
    return settings;
}
