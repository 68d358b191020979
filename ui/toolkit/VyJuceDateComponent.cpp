/*
 * Keeps a date in a label and lets the user change it through a calendar shown in an asynchronous
 * menu. Opening the menu remembers the current date and hands it to the calendar; a picked day
 * comes back through DateSelected, which stores it and ends the menu. The menu's callback then
 * runs PopupClosed, which compares the two dates and tells the listeners.
 */
#include "ui/toolkit/VyJuceDateComponent.h"

#include "ui/toolkit/CalendarComponent.h"
#include "ui/toolkit/CalendarSettings.h"

#include <algorithm>

VyJuceDateComponent::PopupCallback::PopupCallback(VyJuceDateComponent* field) : field_(field)
{
}

// The menu's result is ignored, because a change is judged by comparing dates and not by how the
// menu ended.
void VyJuceDateComponent::PopupCallback::operator()(int)
{
    if (VyJuceDateComponent* field = field_.getComponent())
        field->PopupClosed();
}

VyJuceDateComponent::VyJuceDateComponent() : juce::Label({}, {})
{
    calendar_ = std::make_unique<CalendarComponent>(&GetCalendarSettings());
    calendar_->AddListener(this);
    calendar_->SetHeaderBand(true);
    calendar_->SetHeaderColour(juce::Colour(0xFF9ACD32u));
    calendar_->SetBackgroundColour(juce::Colour(0xFFFFFACDu));
    // The menu refers to the calendar without owning it. The false keeps a click inside it from
    // closing the menu, so that DateSelected decides when to close.
    menu_.addCustomItem(1, *calendar_, 200, 150, false);
    SetDate(juce::Time::getCurrentTime());
}

VyJuceDateComponent::~VyJuceDateComponent()
{
    // Emptied first, since its item refers to the calendar destroyed below.
    menu_ = juce::PopupMenu();
    listeners_.clear();
    calendar_.reset();
}

void VyJuceDateComponent::SetDate(juce::Time date)
{
    date_ = date;
    setText(date.toMilliseconds() == 0 ? juce::String() : date.formatted("%d/%m/%Y"), juce::dontSendNotification);
}

juce::Time VyJuceDateComponent::GetDate() const
{
    return date_;
}

void VyJuceDateComponent::AddListener(Listener* listener)
{
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

CalendarComponent& VyJuceDateComponent::GetCalendar()
{
    return *calendar_;
}

void VyJuceDateComponent::ShowPopup()
{
    dateAtPopup_ = date_;
    calendar_->SetDate(date_, false);
    menu_.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), PopupCallback(this));
}

void VyJuceDateComponent::mouseDown(const juce::MouseEvent&)
{
    if (isEnabled())
        ShowPopup();
}

void VyJuceDateComponent::PopupClosed()
{
    // juce::Time compares milliseconds, so two times on the same day count as a change although
    // the label reads the same.
    if (date_ == dateAtPopup_)
        return;
    juce::Component::SafePointer<VyJuceDateComponent> self(this);
    // The loop runs over a copy, so a listener may add another or delete the field without
    // breaking it; self is tested before each call for the second case.
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners)
    {
        if (self == nullptr)
            return;
        listener->DateChanged(this);
    }
}

void VyJuceDateComponent::DayMouseEnter(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&)
{
}

void VyJuceDateComponent::DayMouseExit(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&)
{
}

void VyJuceDateComponent::DayClicked(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&)
{
}

void VyJuceDateComponent::DateSelected(CalendarComponent& calendar)
{
    SetDate(calendar.GetSelectedDate());
    // Outside a shown menu the calendar has no item to trigger.
    if (calendar.getParentComponent() != nullptr && calendar.isShowing())
        calendar.triggerMenuItem();
}

bool VyJuceDateComponent::CanChangeMonth(CalendarComponent&, juce::Time)
{
    return true;
}

void VyJuceDateComponent::MonthChanged(CalendarComponent&)
{
}

bool VyJuceDateComponent::CanChangeYear(CalendarComponent&, juce::Time)
{
    return true;
}

void VyJuceDateComponent::YearChanged(CalendarComponent&)
{
}
