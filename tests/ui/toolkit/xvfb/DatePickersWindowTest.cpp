/*
 * Runs the date field with its calendar popup, and the colour dialog, in real windows. The date
 * tests open the popup, act on the calendar directly and then pump messages until it has closed,
 * because the change is told to listeners only later. The dialog runs block inside RunModalDialog,
 * so a ModalResponder with the answering steps has to exist before each call.
 */
#include "UiWindowFixture.h"
#include "ui/MousePress.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/CalendarComponent.h"
#include "ui/toolkit/VyColourSelectorDialog.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyJuceDateComponent.h"

#include <memory>

namespace
{
using DatePickersWindowTest = UiWindowFixture;

class CountingDateListener : public VyJuceDateComponent::Listener
{
public:
    void DateChanged(VyJuceDateComponent*) override { ++changes; }
    int changes = 0;
};

// A window holding the field, on screen.
struct FieldWindow
{
    // The listener is attached before the date is set, and the tests expect counts of 1 and 0
    // afterwards, so SetDate must not report a change. Months count from 0 in juce::Time, so 2 is
    // March.
    FieldWindow()
    {
        window.setUsingNativeTitleBar(true);
        window.setContentNonOwned(&field, false);
        field.setSize(200, 24);
        window.setTopLeftPosition(100, 100);
        window.setVisible(true);
        field.AddListener(&listener);
        field.SetDate(juce::Time(2024, 2, 14, 12, 0, 0, 0, true));
    }
    // The window does not own the field and is destroyed after it, so it lets go of the field
    // first.
    ~FieldWindow() { window.clearContentComponent(); }

    juce::DocumentWindow window{"Date", juce::Colours::white, 0};
    VyJuceDateComponent field;
    CountingDateListener listener;
};

TEST_F(DatePickersWindowTest, PickingADayTellsOnceAfterThePopupCloses)
{
    FieldWindow w;
    w.field.mouseDown(PressOn(w.field));
    CalendarComponent& calendar = w.field.GetCalendar();
    ASSERT_TRUE(PumpUntil([&] { return calendar.isShowing(); }, 3000));
    SaveComponentSnapshot(*calendar.getTopLevelComponent(), "calendar");

    ColouredTextComponent& day = calendar.GetDayCell(20); // March 2024 starts on a Friday: the 16th
    // The text changes within this call, while the listener is told only once messages are pumped.
    calendar.ColouredTextMouseDown(day, PressOn(day));
    EXPECT_EQ(w.field.getText(), "16/03/2024");
    ASSERT_TRUE(PumpUntil([&] { return !calendar.isShowing() && w.listener.changes > 0; }, 3000));
    // The condition is never true, so this pumps for the full 100 ms and gives a second
    // notification time to arrive.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(w.listener.changes, 1);
}

TEST_F(DatePickersWindowTest, EscapeAfterAnotherMonthChangesNothing)
{
    FieldWindow w;
    w.field.ShowPopup();
    CalendarComponent& calendar = w.field.GetCalendar();
    ASSERT_TRUE(PumpUntil([&] { return calendar.isShowing(); }, 3000));
    calendar.buttonClicked(&calendar.GetNextMonthButton());
    // Counted from 0, so 3 is April: the calendar has moved on while the field still holds March.
    EXPECT_EQ(calendar.GetDisplayedMonth().getMonth(), 3);
    // Index 0 is the front modal component, here the popup that holds the calendar; Escape is
    // given to it directly.
    juce::Component* menu = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    ASSERT_NE(menu, nullptr);
    menu->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(PumpUntil([&] { return !calendar.isShowing(); }, 3000));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(w.listener.changes, 0);
    EXPECT_EQ(w.field.getText(), "14/03/2024");
}

TEST_F(DatePickersWindowTest, ColourDialogResultsUnderTheRealModalService)
{
    VyColourSelectorDialog dialog(juce::Colours::orange);
    {
        // The picture is taken first, since the click on Ok closes the dialog.
        ModalResponder responder({[](juce::Component& modal) { SaveComponentSnapshot(modal, "colour_dialog"); },
                                  ModalResponder::ClickButton("Ok")});
        // This dialog ends with 0 for Ok and 1 for every way of cancelling below, so its Escape
        // and close results differ from those of the plain dialog at the end.
        EXPECT_EQ(RunModalDialog(dialog, L"Colour", false), 0);
    }
    {
        ModalResponder responder({ModalResponder::ClickButton("Cancel")});
        EXPECT_EQ(RunModalDialog(dialog, L"Colour", false), 1);
    }
    {
        ModalResponder responder({ModalResponder::PressKey(juce::KeyPress(juce::KeyPress::escapeKey))});
        EXPECT_EQ(RunModalDialog(dialog, L"Colour", false), 1);
    }
    {
        ModalResponder responder({ModalResponder::CloseWindow()});
        EXPECT_EQ(RunModalDialog(dialog, L"Colour", false), 1);
    }

    VyJuceDialogComponent other(0); // any other dialog still ends with 0 on Escape and close
    other.setSize(200, 100);
    {
        ModalResponder responder({ModalResponder::PressKey(juce::KeyPress(juce::KeyPress::escapeKey))});
        EXPECT_EQ(RunModalDialog(other, L"Other", false), 0);
    }
    {
        ModalResponder responder({ModalResponder::CloseWindow()});
        EXPECT_EQ(RunModalDialog(other, L"Other", false), 0);
    }
}
} // namespace
