/*
 * Runs message boxes, modal dialogs and a popup menu with the headless service installed, so that
 * nothing waits for a user. Answers come from the test host's alert script, in the order they were
 * pushed, and the host's journal shows what was asked. Once the script is exhausted a question
 * gives its default button, whereas a dialog is cancelled.
 */
#include "ui/toolkit/VyHeadlessModalService.h"

#include "host/alerts/AlertScript.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "ui/toolkit/VyColourSelectorDialog.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// A running host whose alert script answers, with the headless service installed.
class HeadlessModalTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so service_ already exists when
    // its address is installed. The journal is cleared so that a test sees only the entries it
    // causes itself.
    HeadlessModalTest() : previous_(InstallModalService(&service_)) { host_.GetJournal().Clear(); }
    // The former service goes back while service_ is still alive, since members are destroyed only
    // after this body has run.
    ~HeadlessModalTest() override { InstallModalService(previous_); }

    Lines Journal(const char* kind) { return host_.GetJournal().Texts(kind); }
    hs::AlertScript& Script() { return host_->GetAlerts(); }

    hs::TestHost host_;
    VyHeadlessModalService service_;
    VyModalService* previous_;
};

TEST_F(HeadlessModalTest, QuestionsTakeTheScriptsAnswerThenTheDefaultButton)
{
    Script().PushAnswer(2);
    EXPECT_EQ(AskYesNo(1, "Zel", "Merge the newer version?"), 2) << "2 is No";
    Script().PushAnswer(1);
    EXPECT_EQ(AskYesNo(1, "Zel", "Merge the newer version?"), 1) << "1 is Yes";
    EXPECT_EQ(AskYesNo(1, "Zel", "Merge the newer version?"), 1) << "an exhausted script gives the default button";
    // Only buttons 1 and 2 are shown, so the caller gets the default 1, while the journal entry
    // checked below keeps the script's own 3.
    Script().PushAnswer(3);
    EXPECT_EQ(AskQuestion(1, "Zel", "Keep?", "Keep", "Drop"), 1) << "a button not shown counts as the default";

    const std::string question = "modal \"Merge the newer version?\" [\"Yes\", \"No\", \"\"] default 1 icon 1";
    EXPECT_EQ(Journal("alert"), (Lines{question + " -> 2", question + " -> 1", question + " -> 1",
                                       "modal \"Keep?\" [\"Keep\", \"Drop\", \"\"] default 1 icon 1 -> 3"}));
}

TEST_F(HeadlessModalTest, MessageBoxesAreJournaledWithTheirTextAndFieldsKeepTheirText)
{
    // No answer is pushed for the two message boxes, so both are journaled with the default, 1.
    // The 2 pushed later is left for the text question, where it means Cancel.
    ShowMessageBox(2, "Zel", "The server refused the check-in.");
    ShowMessageWithTextBlock(3, "Zel", "Pages checked in.", "page 1\npage 2");
    std::wstring text = L"draft";
    Script().PushAnswer(2);
    EXPECT_EQ(AskForText(3, "Zel", "Version name", text), 2);
    EXPECT_EQ(text, L"draft");

    // A text block has no entry of its own: it is joined to the message by a line break.
    EXPECT_EQ(Journal("alert"),
              (Lines{"modal \"The server refused the check-in.\" [\"Ok\", \"\", \"\"] default 1 icon 2 -> 1",
                     "modal \"Pages checked in.\npage 1\npage 2\" [\"OK\", \"\", \"\"] default 1 icon 3 -> 1",
                     "modal \"Version name\" [\"Ok\", \"Cancel\", \"\"] default 1 icon 3 -> 2"}));
}

TEST_F(HeadlessModalTest, DialogsEndWithTheScriptsNextValueAndMenusChooseNothing)
{
    VyJuceDialogComponent dialog(0);
    // Two answers serve three runs. A dialog maps the script's 1 to its accepting result and
    // anything else to its cancelling one, so 2 gives 0 here and not 2.
    Script().PushAnswer(1);
    Script().PushAnswer(2);
    EXPECT_EQ(RunModalDialog(dialog, L"Login", false), 1);
    EXPECT_EQ(RunModalDialog(dialog, L"Login", false), 0);
    EXPECT_EQ(RunModalDialog(dialog, L"Login", false), 0) << "an exhausted script cancels";
    EXPECT_EQ(Journal("dialog"), (Lines{"headless Login", "headless Login", "headless Login"}));
    EXPECT_EQ(Script().PendingAnswers(), 0u);
    host_.GetJournal().Clear();

    // The colour dialog ends with 0 when its OK is pressed and with 1 when cancelled: the script's
    // 1 accepts it, anything else cancels it, as for every dialog.
    VyColourSelectorDialog colours(juce::Colours::red);
    Script().PushAnswer(1);
    Script().PushAnswer(2);
    EXPECT_EQ(RunModalDialog(colours, L"Select color", false), 0) << "1 accepts the colour";
    EXPECT_EQ(RunModalDialog(colours, L"Select color", false), 1) << "2 cancels";
    EXPECT_EQ(RunModalDialog(colours, L"Select color", false), 1) << "an exhausted script cancels";
    EXPECT_EQ(Script().PendingAnswers(), 0u);

    juce::PopupMenu menu;
    menu.addItem(7, "Check out");
    // Zero is what JUCE menus give when they are dismissed without a choice, so it can't be taken
    // for item 7.
    EXPECT_EQ(GetModalService().ShowMenu(menu), 0);
    EXPECT_EQ(Journal("menu"), (Lines{"headless"}));
}
} // namespace
