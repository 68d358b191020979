/*
 * Shows a month as a grid of 42 day cells with controls for month, year and today, made to sit
 * inside a popup menu. Two dates drive it: the displayed month, kept as its first day, and the
 * selected day, which may lie outside that month. Buttons, wheel, year editor and clicks mostly
 * end in the setters for date, month or year, which ask the listeners for permission, change the
 * state, tell the listeners and then refill the cells. Layout depends on the size alone and is
 * separate from that refill.
 */
#include "ui/toolkit/CalendarComponent.h"

#include "ui/toolkit/CalendarComponentListener.h"
#include "ui/toolkit/CalendarSettings.h"
#include "ui/toolkit/VyModalService.h"

#include <algorithm>

namespace
{
// Months count from 0. Midday leaves room for a daylight saving shift of an hour: day arithmetic
// lands on 11:00 or 13:00 of the intended date instead of slipping to a neighbouring one.
juce::Time Noon(int year, int month, int day)
{
    return juce::Time(year, month, day, 12, 0, 0, 0, true);
}

juce::Time DayAtNoon(juce::Time time)
{
    return Noon(time.getYear(), time.getMonth(), time.getDayOfMonth());
}

juce::Time MonthStart(juce::Time time)
{
    return Noon(time.getYear(), time.getMonth(), 1);
}

// Compares calendar fields, so two times on one date match whatever their hour.
bool SameDay(juce::Time a, juce::Time b)
{
    return a.getYear() == b.getYear() && a.getMonth() == b.getMonth() && a.getDayOfMonth() == b.getDayOfMonth();
}

enum class Mark
{
    Minus,
    Plus,
    Ring
};

// A white disc under a dark disc with the mark cut out (even-odd filling), in a 120-unit box.
std::unique_ptr<juce::Drawable> MakeButtonImage(Mark mark, float innerAlpha)
{
    auto composite = std::make_unique<juce::DrawableComposite>();
    auto back = std::make_unique<juce::DrawablePath>();
    juce::Path backPath;
    backPath.addEllipse(-10.0f, -10.0f, 120.0f, 120.0f);
    back->setPath(backPath);
    back->setFill(juce::Colours::white.withAlpha(0.6f));
    // Ownership passes to the composite, which deletes its children.
    composite->addAndMakeVisible(back.release());

    juce::Path inner;
    inner.addEllipse(0.0f, 0.0f, 100.0f, 100.0f);
    if (mark == Mark::Ring)
        inner.addEllipse(25.0f, 25.0f, 50.0f, 50.0f);
    else
        inner.addRectangle(22.0f, 43.0f, 56.0f, 14.0f);
    // The vertical arms stop at the bar (22 + 21 = 43, 43 + 14 = 57) instead of crossing it. With
    // even-odd filling an overlap would be filled in again and leave a dark square in the middle
    // of the plus.
    if (mark == Mark::Plus)
    {
        inner.addRectangle(43.0f, 22.0f, 14.0f, 21.0f);
        inner.addRectangle(43.0f, 57.0f, 14.0f, 21.0f);
    }
    inner.setUsingNonZeroWinding(false);
    auto front = std::make_unique<juce::DrawablePath>();
    front->setPath(inner);
    front->setFill(juce::Colours::black.withAlpha(innerAlpha));
    composite->addAndMakeVisible(front.release());
    composite->setBoundingBox(juce::Rectangle<float>(-10.0f, -10.0f, 120.0f, 120.0f));
    return composite;
}

std::unique_ptr<juce::DrawableButton> MakeButton(Mark mark)
{
    auto button = std::make_unique<juce::DrawableButton>("tabs", juce::DrawableButton::ImageFitted);
    auto normal = MakeButtonImage(mark, 0.35f);
    auto over = MakeButtonImage(mark, 0.8f);
    // The button copies the drawables, so the local ones may be destroyed on return.
    button->setImages(normal.get(), over.get());
    return button;
}
} // namespace

// Passing false to the base keeps a click inside the calendar from closing the menu. The settings
// are held by pointer and must outlive the component; null selects the shared settings.
CalendarComponent::CalendarComponent(const CalendarSettings* settings)
    : juce::PopupMenu::CustomComponent(false), settings_(settings != nullptr ? settings : &GetCalendarSettings())
{
    for (auto& cell : weekdayCells_)
        cell = std::make_unique<ColouredTextComponent>("DayOfWeek");
    for (auto& cell : dayCells_)
        cell = std::make_unique<ColouredTextComponent>("DayOfMonth");
    description_.SetTextColour(juce::Colour(0xFF808080u));
    previousMonth_ = MakeButton(Mark::Minus);
    nextMonth_ = MakeButton(Mark::Plus);
    previousYear_ = MakeButton(Mark::Minus);
    nextYear_ = MakeButton(Mark::Plus);
    today_ = MakeButton(Mark::Ring);

    addAndMakeVisible(yearLabel_);
    addAndMakeVisible(monthLabel_);
    for (auto& cell : weekdayCells_)
        addAndMakeVisible(*cell);
    for (auto& cell : dayCells_)
    {
        addAndMakeVisible(*cell);
        cell->AddListener(this);
    }
    addAndMakeVisible(description_);
    // A limit of 0 means any length; only digits are accepted, so no minus sign can be typed.
    yearEditor_.setInputRestrictions(0, "0123456789");
    yearEditor_.addListener(this);
    // Added hidden; a double click on the year label shows it.
    addChildComponent(yearEditor_);
    for (auto& separator : separators_)
        addAndMakeVisible(separator);
    for (juce::DrawableButton* button :
         {previousMonth_.get(), nextMonth_.get(), previousYear_.get(), nextYear_.get(), today_.get()})
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    yearLabel_.AddListener(this);
    monthLabel_.AddListener(this);

    // Both dates must be set before the first refill, which reads them.
    selectedDate_ = DayAtNoon(juce::Time::getCurrentTime());
    displayedMonth_ = MonthStart(selectedDate_);
    UpdateDisplay();
}

CalendarComponent::~CalendarComponent()
{
    // Only detaches the children; they are members and are destroyed after this body.
    removeAllChildren();
}

// Null and repeated registrations are ignored, so a listener is told once per event. The pointer
// is not owned.
void CalendarComponent::AddListener(CalendarComponentListener* listener)
{
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

// Works on a copy of the list, so a callback may add a listener without disturbing the loop; the
// new one is first told in the next round.
template <typename Callback>
void CalendarComponent::Tell(Callback&& callback)
{
    const std::vector<CalendarComponentListener*> listeners = listeners_;
    for (CalendarComponentListener* listener : listeners)
        callback(*listener);
}

// The first refusal ends the questions, and with no listeners the change is allowed.
bool CalendarComponent::AllowMonth(juce::Time month)
{
    for (CalendarComponentListener* listener : std::vector<CalendarComponentListener*>(listeners_))
        if (!listener->CanChangeMonth(*this, month))
            return false;
    return true;
}

bool CalendarComponent::AllowYear(juce::Time month)
{
    for (CalendarComponentListener* listener : std::vector<CalendarComponentListener*>(listeners_))
        if (!listener->CanChangeYear(*this, month))
            return false;
    return true;
}

// Year and month are asked about separately, each with the other part unchanged. Going from March
// 2024 to May 2025 asks about March 2025, then about May 2024. Both answers come before any state
// changes, so a refusal leaves the calendar as it was. Listeners hear of the year and month while
// the old day is still selected, and of the date once the new one is set.
void CalendarComponent::SetDate(juce::Time date, bool notify)
{
    const juce::Time newMonth = MonthStart(date);
    const bool yearChanged = newMonth.getYear() != displayedMonth_.getYear();
    const bool monthChanged = newMonth.getMonth() != displayedMonth_.getMonth();
    if (yearChanged && !AllowYear(Noon(newMonth.getYear(), displayedMonth_.getMonth(), 1)))
        return;
    if (monthChanged && !AllowMonth(Noon(displayedMonth_.getYear(), newMonth.getMonth(), 1)))
        return;
    if (yearChanged || monthChanged)
    {
        displayedMonth_ = newMonth;
        if (yearChanged)
            Tell([this](CalendarComponentListener& l) { l.YearChanged(*this); });
        if (monthChanged)
            Tell([this](CalendarComponentListener& l) { l.MonthChanged(*this); });
    }
    selectedDate_ = DayAtNoon(date);
    if (notify)
        Tell([this](CalendarComponentListener& l) { l.DateSelected(*this); });
    UpdateDisplay();
}

// Wraps within the displayed year: one step after December (11 + 1 = 12) gives January of the same
// year, and -1 gives December. The selected date does not move. Listeners are asked even if the
// month turns out to be the current one.
void CalendarComponent::SetMonth(int month)
{
    if (month >= 12)
        month = 0;
    if (month < 0)
        month = 11;
    if (!AllowMonth(Noon(displayedMonth_.getYear(), month, 1)))
        return;
    if (month == displayedMonth_.getMonth())
        return;
    displayedMonth_ = Noon(displayedMonth_.getYear(), month, 1);
    Tell([this](CalendarComponentListener& l) { l.MonthChanged(*this); });
    UpdateDisplay();
}

// Keeps the year within 1600 to 3000 by wrapping to the other end: 3001 becomes 1600 and 1599
// becomes 3000. The month and the selected date stay.
void CalendarComponent::SetYear(int year)
{
    if (year > 3000)
        year = 1600;
    if (year < 1600)
        year = 3000;
    if (!AllowYear(Noon(year, displayedMonth_.getMonth(), 1)))
        return;
    if (year == displayedMonth_.getYear())
        return;
    displayedMonth_ = Noon(year, displayedMonth_.getMonth(), 1);
    Tell([this](CalendarComponentListener& l) { l.YearChanged(*this); });
    UpdateDisplay();
}

void CalendarComponent::UpdateDisplay()
{
    yearLabel_.SetText(juce::String(displayedMonth_.getYear()));
    monthLabel_.SetText(settings_->monthNames[static_cast<std::size_t>(displayedMonth_.getMonth())]);
    for (int k = 0; k < 7; ++k)
    {
        // Settings are indexed by day of the week, cells by column. With a first day of 1, column
        // 0 shows day 1 and column 6 shows 7 % 7 = day 0.
        const auto day = static_cast<std::size_t>((settings_->firstDayOfWeek + k) % 7);
        ColouredTextComponent& cell = *weekdayCells_[static_cast<std::size_t>(k)];
        cell.SetText(settings_->dayNames[day]);
        cell.SetTextColour(settings_->weekdayColours[day].first);
        cell.SetBackgroundColour(settings_->weekdayColours[day].second);
    }

    // Counts the cells before the 1st. If the week starts on day 1, a month starting on day 3
    // gives (3 - 1 + 7) % 7 = 2, and one starting on day 0 gives 6; adding 7 keeps the remainder
    // from being negative.
    const int back = (displayedMonth_.getDayOfWeek() - settings_->firstDayOfWeek + 7) % 7;
    const juce::Time firstShown = DayAtNoon(displayedMonth_ - juce::RelativeTime::days(back));
    // Stays null when the selected day is not among the cells shown, so users of the pointer must
    // test it.
    selectedCell_ = nullptr;
    // Six weeks hold every case: at most 6 leading days plus 31 make 37 cells.
    for (int index = 0; index < 42; ++index)
    {
        const juce::Time day = firstShown + juce::RelativeTime::hours(24.0 * index);
        const auto& colours = settings_->weekdayColours[static_cast<std::size_t>(day.getDayOfWeek())];
        const bool inMonth = day.getMonth() == displayedMonth_.getMonth() && day.getYear() == displayedMonth_.getYear();
        ColouredTextComponent& cell = *dayCells_[static_cast<std::size_t>(index)];
        cell.SetText(juce::String(day.getDayOfMonth()));
        // Days of the neighbouring months keep their weekday colours at a fifth of the opacity.
        cell.SetTextColour(inMonth ? colours.first : colours.first.withMultipliedAlpha(0.2f));
        cell.SetBackgroundColour(inMonth ? colours.second : colours.second.withMultipliedAlpha(0.2f));
        const bool selected = SameDay(day, selectedDate_);
        cell.SetHighlighted(selected);
        cell.SetDate(day);
        if (selected && selectedCell_ == nullptr)
            selectedCell_ = &cell;
        cell.repaint();
    }
}

juce::Time CalendarComponent::GetDisplayedMonth() const
{
    return displayedMonth_;
}

juce::Time CalendarComponent::GetSelectedDate() const
{
    return selectedDate_;
}

ColouredTextComponent* CalendarComponent::GetSelectedCell() const
{
    return selectedCell_;
}

// Valid indexes are 0 to 41, row by row; `at` throws for others, including negative ones, which
// the cast turns into huge values.
ColouredTextComponent& CalendarComponent::GetDayCell(int index)
{
    return *dayCells_.at(static_cast<std::size_t>(index));
}

// The index is the column from 0 to 6, not the day of the week.
ColouredTextComponent& CalendarComponent::GetWeekdayCell(int index)
{
    return *weekdayCells_.at(static_cast<std::size_t>(index));
}

ColouredTextComponent& CalendarComponent::GetYearLabel()
{
    return yearLabel_;
}

ColouredTextComponent& CalendarComponent::GetMonthLabel()
{
    return monthLabel_;
}

juce::TextEditor& CalendarComponent::GetYearEditor()
{
    return yearEditor_;
}

juce::Button& CalendarComponent::GetPreviousMonthButton()
{
    return *previousMonth_;
}

juce::Button& CalendarComponent::GetNextMonthButton()
{
    return *nextMonth_;
}

juce::Button& CalendarComponent::GetPreviousYearButton()
{
    return *previousYear_;
}

juce::Button& CalendarComponent::GetNextYearButton()
{
    return *nextYear_;
}

juce::Button& CalendarComponent::GetTodayButton()
{
    return *today_;
}

void CalendarComponent::SetHeaderBand(bool on)
{
    if (headerBand_ != on)
    {
        headerBand_ = on;
        repaint();
    }
}

void CalendarComponent::SetHeaderColour(juce::Colour colour)
{
    if (headerColour_ != colour)
    {
        headerColour_ = colour;
        repaint();
    }
}

void CalendarComponent::SetBackgroundColour(juce::Colour colour)
{
    if (backgroundColour_ != colour)
    {
        backgroundColour_ = colour;
        repaint();
    }
}

void CalendarComponent::getIdealSize(int& idealWidth, int& idealHeight)
{
    idealWidth = 200;
    idealHeight = 150;
}

void CalendarComponent::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour_);
    if (headerBand_)
    {
        // Covers the top margin and the first row, using the row height computed in `resized`, so
        // the two formulas must agree.
        const int bandHeight = topMargin_ + (getHeight() - 2 * topMargin_) / 9;
        juce::LookAndFeel_V2::drawGlassLozenge(g, 0.0f, 0.0f, static_cast<float>(getWidth()),
                                               static_cast<float>(bandHeight), headerColour_, 0.0f, 0.0f, true, true,
                                               true, true);
    }
}

void CalendarComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The height is split into nine rows: header, weekday names, six weeks, footer. At 200 by 150
    // the margins are 13 and 3, a row is (150 - 6) / 9 = 16 high and a column (200 - 26) / 7 = 24
    // wide. Integer division leaves the spare pixels at the right and bottom.
    const int c = static_cast<int>(0.067 * w);
    const int t = static_cast<int>(0.022 * h);
    const int r = (h - 2 * t) / 9;
    const int q = (w - 2 * c) / 7;
    leftMargin_ = c;
    topMargin_ = t;

    previousYear_->setBounds(c, t, r, r);
    yearLabel_.setBounds(c + r, t, 2 * r, r);
    nextYear_->setBounds(c + 3 * r, t, r, r);
    previousMonth_->setBounds(c + 5 * r, t, r, r);
    // Takes the width left between the month buttons: at 200 by 150 it starts at 13 + 96 = 109 and
    // is 62 wide, ending at 171, where the next button begins.
    monthLabel_.setBounds(c + 6 * r, t, w - 7 * r - 2 * c, r);
    nextMonth_->setBounds(w - c - r, t, r, r);
    // Lies over both year buttons and the year label, which together span four row heights.
    yearEditor_.setBounds(c, t, 4 * r, r);
    yearEditor_.applyFontToAllText(yearLabel_.GetFont());
    for (int k = 0; k < 7; ++k)
        weekdayCells_[static_cast<std::size_t>(k)]->setBounds(c + k * q, t + r, q, r);
    // `j * 7 + k` must match the order in which the refill assigns dates.
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 7; ++k)
            dayCells_[static_cast<std::size_t>(j * 7 + k)]->setBounds(c + k * q, t + (2 + j) * r, q, r);
    today_->setBounds(c, t + 8 * r, r, r);
    description_.setBounds(c + r, t + 8 * r, w - 2 * c - r, r);
    const int lineY[3] = {t + r, t + 2 * r - 2, t + 8 * r + 1};
    for (std::size_t i = 0; i < separators_.size(); ++i)
        separators_[i].setBounds(c / 2, lineY[i], w - c, 1);
}

// Only the today button moves the selection; the other four change just the displayed month or
// year.
void CalendarComponent::buttonClicked(juce::Button* button)
{
    if (button == previousMonth_.get())
        SetMonth(displayedMonth_.getMonth() - 1);
    else if (button == nextMonth_.get())
        SetMonth(displayedMonth_.getMonth() + 1);
    else if (button == previousYear_.get())
        SetYear(displayedMonth_.getYear() - 1);
    else if (button == nextYear_.get())
        SetYear(displayedMonth_.getYear() + 1);
    else if (button == today_.get())
        SetDate(juce::Time::getCurrentTime(), true);
}

// The one path that applies the typed year; Escape and loss of focus only hide the editor and drop
// the text.
void CalendarComponent::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    editor.setVisible(false);
    SetYear(editor.getText().getIntValue());
}

void CalendarComponent::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    editor.setVisible(false);
}

void CalendarComponent::textEditorFocusLost(juce::TextEditor& editor)
{
    editor.setVisible(false);
}

// Compares addresses, because the year and month labels report to the same listener methods as the
// day cells.
bool CalendarComponent::IsDayCell(const ColouredTextComponent& component) const
{
    return std::any_of(dayCells_.begin(), dayCells_.end(), [&](const auto& cell) { return cell.get() == &component; });
}

void CalendarComponent::ColouredTextMouseEnter(ColouredTextComponent& component, const juce::MouseEvent& event)
{
    if (!IsDayCell(component))
        return;
    component.SetHighlighted(true);
    Tell([&](CalendarComponentListener& l) { l.DayMouseEnter(*this, component, event); });
}

void CalendarComponent::ColouredTextMouseExit(ColouredTextComponent& component, const juce::MouseEvent& event)
{
    if (!IsDayCell(component))
        return;
    // The selected day keeps its highlight when the mouse leaves; other cells lose the one given
    // on entry.
    if (!SameDay(component.GetDate(), selectedDate_))
        component.SetHighlighted(false);
    Tell([&](CalendarComponentListener& l) { l.DayMouseExit(*this, component, event); });
}

void CalendarComponent::ColouredTextMouseDown(ColouredTextComponent& component, const juce::MouseEvent& event)
{
    if (&component == &monthLabel_)
    {
        juce::PopupMenu menu;
        // Item ids start at 1 because a menu returns 0 when dismissed; choice 3 therefore means
        // month 2, March.
        for (int month = 0; month < 12; ++month)
            menu.addItem(month + 1, settings_->monthNames[static_cast<std::size_t>(month)]);
        const int choice = GetModalService().ShowMenu(menu);
        if (choice < 1 || choice > 12)
            return;
        if (!AllowMonth(Noon(displayedMonth_.getYear(), choice - 1, 1)))
            return;
        SetMonth(choice - 1);
        Tell([this](CalendarComponentListener& l) { l.MonthChanged(*this); });
        return;
    }
    if (!IsDayCell(component))
        return;
    // Copied first, since `SetDate` may give this cell another date.
    const juce::Time date = component.GetDate();
    // A faint day switches the month as well, so it goes through `SetDate`, where listeners can
    // refuse and the whole grid is refilled.
    if (date.getMonth() != displayedMonth_.getMonth() || date.getYear() != displayedMonth_.getYear())
    {
        SetDate(date, true);
    }
    else if (!SameDay(date, selectedDate_))
    {
        // Within the same month the grid's dates stay valid, so only the highlight moves from the
        // old cell to the clicked one.
        selectedDate_ = DayAtNoon(date);
        if (selectedCell_ != nullptr)
            selectedCell_->SetHighlighted(false);
        selectedCell_ = &component;
        component.SetHighlighted(true);
        Tell([this](CalendarComponentListener& l) { l.DateSelected(*this); });
    }
    // Sent for each day cell click, even on the day already selected or after a refused month
    // change.
    Tell([&](CalendarComponentListener& l) { l.DayClicked(*this, component, event); });
}

void CalendarComponent::ColouredTextMouseWheelMove(ColouredTextComponent& component, const juce::MouseEvent&,
                                                   const juce::MouseWheelDetails& wheel)
{
    // A positive movement on either axis steps forward, anything else back. Over day cells the
    // wheel does nothing.
    const bool forward = wheel.deltaX > 0.0f || wheel.deltaY > 0.0f;
    if (&component == &monthLabel_)
        SetMonth(displayedMonth_.getMonth() + (forward ? 1 : -1));
    else if (&component == &yearLabel_)
        SetYear(displayedMonth_.getYear() + (forward ? 1 : -1));
}

void CalendarComponent::ColouredTextMouseDoubleClick(ColouredTextComponent& component, const juce::MouseEvent&)
{
    if (&component != &yearLabel_)
        return;
    // Filled without a change notification, then shown before taking the focus, since a hidden
    // component cannot hold it.
    yearEditor_.setText(juce::String(displayedMonth_.getYear()), false);
    yearEditor_.setVisible(true);
    yearEditor_.grabKeyboardFocus();
}
