#pragma once
// A month calendar shown as an item of a pop-up menu.

#include "ui/toolkit/ColouredTextComponent.h"
#include "ui/toolkit/ColouredTextComponentListener.h"
#include "ui/toolkit/StaticGradientComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

struct CalendarSettings;
class CalendarComponentListener;

/**
    One month as six weeks of day cells, with buttons and the mouse wheel for month and year, a month
    list (through the modal service's menu), a year typed in (double click on the year) and a today
    button. Times are 12:00 local time of their day, so a day never slips across a daylight-saving
    change. Years wrap from 3000 to 1600 and back. Listeners (not owned) may veto month and year
    changes. Its owner keeps it; a menu shows it through the Component& form of addCustomItem.
    Message thread only; not copyable.
*/
class CalendarComponent : public juce::PopupMenu::CustomComponent,
                          public juce::Button::Listener,
                          public ColouredTextComponentListener,
                          public juce::TextEditor::Listener
{
public:
    explicit CalendarComponent(const CalendarSettings* settings);
    ~CalendarComponent() override;

    void AddListener(CalendarComponentListener* listener);

    /** Shows the date's month (listeners may veto) and selects its day; notify sends DateSelected. */
    void SetDate(juce::Time date, bool notify);
    /** 12 wraps to 0 and -1 to 11; nothing when vetoed or already shown. The selection stays. */
    void SetMonth(int month);
    /** Above 3000 gives 1600, then below 1600 gives 3000; nothing when vetoed or already shown. */
    void SetYear(int year);
    void UpdateDisplay();

    juce::Time GetDisplayedMonth() const;
    juce::Time GetSelectedDate() const;
    ColouredTextComponent* GetSelectedCell() const;
    ColouredTextComponent& GetDayCell(int index);
    ColouredTextComponent& GetWeekdayCell(int index);
    ColouredTextComponent& GetYearLabel();
    ColouredTextComponent& GetMonthLabel();
    juce::TextEditor& GetYearEditor();
    juce::Button& GetPreviousMonthButton();
    juce::Button& GetNextMonthButton();
    juce::Button& GetPreviousYearButton();
    juce::Button& GetNextYearButton();
    juce::Button& GetTodayButton();

    void SetHeaderBand(bool on);
    void SetHeaderColour(juce::Colour colour);
    void SetBackgroundColour(juce::Colour colour);

    void getIdealSize(int& idealWidth, int& idealHeight) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    void ColouredTextMouseEnter(ColouredTextComponent& component, const juce::MouseEvent& event) override;
    void ColouredTextMouseExit(ColouredTextComponent& component, const juce::MouseEvent& event) override;
    void ColouredTextMouseDown(ColouredTextComponent& component, const juce::MouseEvent& event) override;
    void ColouredTextMouseWheelMove(ColouredTextComponent& component, const juce::MouseEvent& event,
                                    const juce::MouseWheelDetails& wheel) override;
    void ColouredTextMouseDoubleClick(ColouredTextComponent& component, const juce::MouseEvent& event) override;

private:
    bool AllowMonth(juce::Time month);
    bool AllowYear(juce::Time month);
    template <typename Callback>
    void Tell(Callback&& callback);
    bool IsDayCell(const ColouredTextComponent& component) const;

    const CalendarSettings* settings_;
    std::vector<CalendarComponentListener*> listeners_;
    ColouredTextComponent yearLabel_{"Year"};
    ColouredTextComponent monthLabel_{"Month"};
    std::array<std::unique_ptr<ColouredTextComponent>, 7> weekdayCells_;
    std::array<std::unique_ptr<ColouredTextComponent>, 42> dayCells_;
    ColouredTextComponent description_{"Description"};
    juce::TextEditor yearEditor_;
    std::array<StaticGradientComponent, 3> separators_;
    std::unique_ptr<juce::DrawableButton> previousMonth_;
    std::unique_ptr<juce::DrawableButton> nextMonth_;
    std::unique_ptr<juce::DrawableButton> previousYear_;
    std::unique_ptr<juce::DrawableButton> nextYear_;
    std::unique_ptr<juce::DrawableButton> today_;
    juce::Colour backgroundColour_ = juce::Colours::white;
    int topMargin_ = 5;
    int leftMargin_ = 15;
    juce::Time displayedMonth_;
    juce::Time selectedDate_;
    ColouredTextComponent* selectedCell_ = nullptr;
    bool headerBand_ = false;
    juce::Colour headerColour_{0xFFD3D3D3u};

    JUCE_DECLARE_NON_COPYABLE(CalendarComponent)
};
