/*
 * Runs the query parameters dialog once with seven kinds of parameter, edits the colour and the
 * date through their pop-ups, and cancels. The dialog runs modally, so the test hands its actions
 * to a responder beforehand, and these are carried out in order while the dialog is open. Each
 * step that opens a pop-up is followed by a wait for it to close, so that the next one finds the
 * dialog in front. The parameters belong to the test and are read after the dialog has ended,
 * which shows that edits go straight into them.
 */
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelQueryParameterBool.h"
#include "ui/browser/ZelQueryParameterChoice.h"
#include "ui/browser/ZelQueryParameterColour.h"
#include "ui/browser/ZelQueryParameterDate.h"
#include "ui/browser/ZelQueryParameterDouble.h"
#include "ui/browser/ZelQueryParameterInteger.h"
#include "ui/browser/ZelQueryParameterString.h"
#include "ui/browser/ZelQueryPramsDlg.h"
#include "ui/toolkit/CalendarComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelColourSelector.h"
#include "ui/toolkit/xvfb/UiWindowFixture.h"

#include "ui/MousePress.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using ZelQueryPramsDlgWindowTest = UiWindowFixture;
using Step = ModalResponder::Step;

// Searches depth first and tests the root itself before its children, so the outermost match wins.
// Returns null when there is none.
template <typename T>
T* FindChild(juce::Component& root)
{
    if (auto* found = dynamic_cast<T*>(&root))
        return found;
    for (juce::Component* child : root.getChildren())
        if (T* found = FindChild<T>(*child))
            return found;
    return nullptr;
}

// The front modal component once it is of type T and showing.
template <typename T>
T* WaitForModal()
{
    T* found = nullptr;
    PumpUntil(
        [&] {
            juce::Component* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
            // The modal component may only be a frame around the wanted one, such as a call-out
            // box, so its children are searched too. found is set anew on every poll and is null
            // after a timeout.
            found = modal != nullptr && modal->isShowing() ? FindChild<T>(*modal) : nullptr;
            return found != nullptr;
        },
        3000);
    return found;
}

TEST_F(ZelQueryPramsDlgWindowTest, EveryKindEditedThenCancelled)
{
    ZelQueryParameterString text(L"Title", 0);
    text.SetValue(L"news");
    ZelQueryParameterInteger integer(L"Pages", 0, 0, 100, 1);
    ZelQueryParameterChoice choice(L"Section", 0);
    choice.AddChoice(1, L"Sport");
    choice.AddChoice(2, L"Culture");
    ZelQueryParameterDate date(L"Published", 0);
    // A date is held as text, in seconds since 1970. JUCE counts months from 0, so this is 14
    // March 2024, local time.
    date.SetValue(std::to_wstring(juce::Time(2024, 2, 14, 0, 0, 0, 0, true).toMilliseconds() / 1000));
    ZelQueryParameterBool flag(L"Urgent", 0);
    ZelQueryParameterColour colour(L"Colour", 0);
    colour.SetColour(0x336699);
    ZelQueryParameterDouble real(L"Width", 0, 0, 10, 0.01);
    // The order here gives the table rows that the steps rely on: the date is row 3 and the colour
    // row 5.
    std::vector<ZelQueryParameter*> parameters{&text, &integer, &choice, &date, &flag, &colour, &real};

    ZelQueryPramsDlg dialog(&parameters);
    // Looks up the editor afresh on each call, so no step holds on to a cell component that the
    // table might have replaced.
    auto editorOf = [&](int row) { return dialog.GetTable().getCellComponent(2, row); };

    const std::vector<Step> steps{
        [&](juce::Component& modal) { SaveComponentSnapshot(modal, "parameters_dialog"); },
        [&](juce::Component&) {
            auto* swatch = dynamic_cast<ZelQueryParameterColour::ColourPropertyComponent*>(editorOf(5));
            ASSERT_NE(swatch, nullptr);
            swatch->mouseDown(PressOn(*swatch));
        },
        [&](juce::Component&) {
            auto* selector = WaitForModal<ZelColourSelector>();
            ASSERT_NE(selector, nullptr);
            auto* box = dynamic_cast<ZelQueryParameterColour::ColourPropertyComponent*>(editorOf(5))->GetCallOutBox();
            EXPECT_NE(box, nullptr);
            // Sets the colour without a notification, so that it is the OK button that passes it
            // on.
            selector->GetSelector().setCurrentColour(juce::Colour(0xFFFF8000u), juce::dontSendNotification);
            selector->buttonClicked(&selector->GetOkButton());
            EXPECT_TRUE(PumpUntil([&] { return dynamic_cast<ZelQueryParameterColour::ColourPropertyComponent*>(
                                                   editorOf(5))->GetCallOutBox() == nullptr; },
                                  3000));
        },
        [&](juce::Component&) {
            auto* field = dynamic_cast<VyJuceDateComponent*>(editorOf(3));
            ASSERT_NE(field, nullptr);
            field->mouseDown(PressOn(*field));
            CalendarComponent& calendar = field->GetCalendar();
            ASSERT_TRUE(PumpUntil([&] { return calendar.isShowing(); }, 3000));
            // Cells count from 0, and weeks start on Sunday. March 2024 begins on a Friday, so
            // cell 0 is 25 February, cell 5 is 1 March and cell 20 is 16 March.
            ColouredTextComponent& day = calendar.GetDayCell(20); // 16 March 2024
            calendar.ColouredTextMouseDown(day, PressOn(day));
            EXPECT_TRUE(PumpUntil([&] { return !calendar.isShowing(); }, 3000));
        },
        ModalResponder::ClickButton("btCancel"),
    };
    // Must exist before the dialog runs, since the next call returns only when the dialog has
    // closed.
    ModalResponder responder(steps);
    EXPECT_EQ(RunModalDialog(dialog, L"Parameters", false), 0);
    // A failed ASSERT leaves only its own step, so the count confirms that all five were reached.
    EXPECT_EQ(responder.StepsDone(), 5);

    EXPECT_EQ(colour.GetDisplayText(), L"FF8000"); // the edits stay after Cancel
    // The alpha is dropped and the rest is written in decimal: 0xFF8000 is "16744448".
    EXPECT_EQ(colour.GetValue(), std::to_wstring(0xFF8000));
    EXPECT_EQ(date.GetDisplayText(), L"16/03/2024");
    EXPECT_EQ(text.GetValue(), L"news");
    // Never edited: zero, written with six decimals.
    EXPECT_EQ(integer.GetValue(), L"0.000000");
}
} // namespace
