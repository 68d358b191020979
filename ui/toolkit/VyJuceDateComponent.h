#pragma once
// The date field: a label that opens a month calendar in a pop-up menu.

#include "ui/toolkit/CalendarComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CalendarComponent;

/**
    Shows a date as "%d/%m/%Y" (empty for time 0). A click opens its CalendarComponent in a pop-up
    under it; picking a day sets the date and closes the pop-up. Listeners (not owned) hear of a
    change only once the pop-up has closed, and only when the date differs from the one it opened
    with. The field owns the calendar. Message thread only; not copyable.
*/
class VyJuceDateComponent : public juce::Label, public CalendarComponentListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void DateChanged(VyJuceDateComponent* field) = 0;
    };

    /** Ends a pop-up: tells the listeners when the date changed, unless the field is gone. */
    class PopupCallback
    {
    public:
        explicit PopupCallback(VyJuceDateComponent* field);
        void operator()(int result);

    private:
        juce::Component::SafePointer<VyJuceDateComponent> field_;
    };

    VyJuceDateComponent();
    ~VyJuceDateComponent() override;

    /** Shows the time; listeners are not told. */
    void SetDate(juce::Time date);
    juce::Time GetDate() const;
    /** Ignores null and a listener already added. */
    void AddListener(Listener* listener);
    CalendarComponent& GetCalendar();
    /** Sets the calendar to the field's date and shows the pop-up (what a click does when enabled). */
    void ShowPopup();

    void mouseDown(const juce::MouseEvent& event) override;

    void DayMouseEnter(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override;
    void DayMouseExit(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override;
    void DayClicked(CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) override;
    void DateSelected(CalendarComponent& calendar) override;
    bool CanChangeMonth(CalendarComponent&, juce::Time) override;
    void MonthChanged(CalendarComponent&) override;
    bool CanChangeYear(CalendarComponent&, juce::Time) override;
    void YearChanged(CalendarComponent&) override;

private:
    void PopupClosed();

    std::unique_ptr<CalendarComponent> calendar_;
    juce::Time date_;
    std::vector<Listener*> listeners_;
    juce::Time dateAtPopup_;
    juce::PopupMenu menu_;

    JUCE_DECLARE_NON_COPYABLE(VyJuceDateComponent)
};
