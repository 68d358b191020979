#pragma once
// Told about a CalendarComponent's days, month and year.

#include <juce_gui_basics/juce_gui_basics.h>

class CalendarComponent;
class ColouredTextComponent;

/** Events of a CalendarComponent. CanChangeMonth and CanChangeYear get the first day of the proposed
    month at 12:00 and may veto the change. Message thread only. */
class CalendarComponentListener
{
public:
    virtual void DayMouseEnter(CalendarComponent& calendar, ColouredTextComponent& day, const juce::MouseEvent& event) = 0;
    virtual void DayMouseExit(CalendarComponent& calendar, ColouredTextComponent& day, const juce::MouseEvent& event) = 0;
    virtual void DayClicked(CalendarComponent& calendar, ColouredTextComponent& day, const juce::MouseEvent& event) = 0;
    virtual void DateSelected(CalendarComponent& calendar) = 0;
    virtual bool CanChangeMonth(CalendarComponent& calendar, juce::Time month) = 0;
    virtual void MonthChanged(CalendarComponent& calendar) = 0;
    virtual bool CanChangeYear(CalendarComponent& calendar, juce::Time month) = 0;
    virtual void YearChanged(CalendarComponent& calendar) = 0;

protected:
    ~CalendarComponentListener() = default;
};
