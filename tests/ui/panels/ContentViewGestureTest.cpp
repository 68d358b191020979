/*
 * Feeds mouse and key events straight into the content view's handlers and checks what its
 * listeners are told and what the row menu and the text dialog do. A recording listener turns each
 * callback into a string such as "NodeClicked 3 18", so a gesture is judged by the list it leaves
 * behind. Menus and dialogs are answered by a scripted service whose answers must be queued before
 * the gesture, because they are used up while the handler runs.
 */
#include "ui/panels/ContentView.h"

#include "ContentViewFixture.h"
#include "ContentViewTestSupport.h"
#include "commonclient/Content/KelXMLContent.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ZelNodeContentDialog.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Calls = std::vector<std::string>;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

// A view of 400 x 600 with the fixture EI (editable, with content), root and HEAD open.
class ContentViewGestureTest : public ShownContentViewTest
{
protected:
    void SetUp() override
    {
        ShownContentViewTest::SetUp();
        view_->setSize(400, 600);
        // The listener is added twice on purpose: the expected lists hold each call once, so a
        // second registration must not double the calls.
        view_->AddListener(&listener_);
        view_->AddListener(&listener_);
        view_->GetRootRow()->setOpen(true);
        Row("2")->setOpen(true);
    }
    // Opens nothing itself. A row deeper than the children of the root and HEAD is found only
    // after the test has opened its parents.
    ZelXMLTreeViewItem* Row(const std::string& nodeId) { return FindRowByNodeIdText(view_->GetRootRow(), nodeId); }
    // The centre of the row in the tree's coordinates, once the tree has laid its rows out.
    juce::Point<int> At(const std::string& nodeId)
    {
        PumpMessages(20);
        ZelXMLTreeViewItem* row = Row(nodeId);
        // The position spans the row's open subtree; the row itself is its first getItemHeight pixels.
        const juce::Rectangle<int> area = row->getItemPosition(true);
        // The middle of the whole area would fall on a child row when the row is open, as HEAD is
        // here.
        return {area.getCentreX(), area.getY() + row->getItemHeight() / 2};
    }
    juce::MouseEvent TreeEvent(const std::string& nodeId, int mods, int clicks = 1)
    {
        return MakeContentMouseEvent(view_->GetTree(), At(nodeId), juce::ModifierKeys(mods), clicks);
    }

    RecordingContentViewListener listener_;
};

TEST_F(ContentViewGestureTest, EveryGestureReachesTheListenersOnceWithItsRowAndModifiers)
{
    // The table relies on row 3 staying selected throughout. Handlers are called directly, so the
    // click on row 2 does not move the selection and Delete still reports node 3.
    Row("3")->setSelected(true, true);
    struct Case
    {
        const char* gesture;
        std::function<void()> raise;
        Calls expected;
    };
    // Modifiers arrive differently by gesture. A click on a row passes the button flag on, so left
    // with Ctrl gives 16 + 2 = 18, while picking a name passes the keyboard part alone, which is
    // 2. A click on a row that is not selected still activates the item but gives no NodeClicked.
    const Case cases[] = {
        {"left click on the selected row",
         [&] { view_->mouseUp(TreeEvent("3", kLeft | kCtrl)); },
         {"ItemActivated item", "NodeClicked 3 " + std::to_string(kLeft | kCtrl)}},
        {"left click on another row", [&] { view_->mouseUp(TreeEvent("2", kLeft)); }, {"ItemActivated item"}},
        {"double click", [&] { view_->mouseDoubleClick(TreeEvent("3", kLeft, 2)); }, {"NodeDoubleClicked 3"}},
        {"right double click", [&] { view_->mouseDoubleClick(TreeEvent("3", kRight, 2)); }, {}},
        {"Delete", [&] { view_->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &view_->GetTree()); },
         {"DeleteRequested 3 0"}},
        {"Alt+Backspace",
         [&] { view_->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey, kAlt, 0), &view_->GetTree()); },
         {"DeleteRequested 3 " + std::to_string(kAlt)}},
        {"Ctrl-click on a name",
         [&] { view_->listBoxItemClicked(0, MakeContentMouseEvent(view_->GetNamesList(), {5, 5},
                                                                   juce::ModifierKeys(kLeft | kCtrl))); },
         {"NodeNamePicked 3 EM " + std::to_string(kCtrl)}},
        {"mouse up outside the tree",
         [&] { view_->mouseUp(MakeContentMouseEvent(view_->GetNamesList(), {5, 5}, juce::ModifierKeys(kLeft))); },
         {}},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case so that a stray call is blamed on the gesture that made it.
        listener_.calls.clear();
        c.raise();
        EXPECT_EQ(listener_.calls, c.expected) << c.gesture;
    }

    // Without a selection.
    view_->ClearSelection();
    // Cleared after the selection is dropped, so that calls caused by the change itself are not
    // counted.
    listener_.calls.clear();
    view_->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &view_->GetTree());
    view_->listBoxItemClicked(0, MakeContentMouseEvent(view_->GetNamesList(), {5, 5}, juce::ModifierKeys(kLeft)));
    view_->mouseDoubleClick(TreeEvent("3", kLeft, 2));
    // Delete is reported even without a row, so listeners have to cope with a null row.
    EXPECT_EQ(listener_.calls, (Calls{"DeleteRequested null 0"})) << "no names without a row, no double click";
}

TEST_F(ContentViewGestureTest, ARightClickOnTheSelectedRowRunsTheChosenMenuEntry)
{
    ScriptedModalService modal;
    Row("3")->setSelected(true, true);
    view_->mouseUp(TreeEvent("2", kRight));
    EXPECT_TRUE(modal.Requests().empty()) << "no menu on another row";

    // Looks among the enabled entries, so the test also needs Copy to be on for row 3.
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Copy"); });
    view_->mouseUp(TreeEvent("3", kRight));
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(view_->GetClipboard().GetRow(), Row("3"));
    EXPECT_FALSE(view_->GetClipboard().IsCut());
    // One activation comes from the click on row 2 that showed no menu, the other from the click
    // on row 3.
    EXPECT_EQ(listener_.calls, (Calls{"ItemActivated item", "ItemActivated item"})) << "no NodeClicked on a right click";

    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Cut"); });
    view_->mouseUp(TreeEvent("3", kRight));
    // Cutting the row that is already copied replaces the copy, so the clipboard's mode changes
    // although its row does not.
    EXPECT_TRUE(view_->GetClipboard().IsCut());
}

TEST_F(ContentViewGestureTest, EditReplacesTheNodeTextWithTheDialogsText)
{
    ScriptedModalService modal;
    ZelXMLTreeViewItem* title = Row("3");
    title->setSelected(true, true);
    // Filled in while the dialog is open and checked after it has closed.
    juce::String label;
    juce::String initial;
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Edit"); });
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto& nodeDialog = dynamic_cast<ZelNodeContentDialog&>(dialog);
        label = nodeDialog.GetLabel().getText();
        initial = nodeDialog.GetText();
        nodeDialog.SetText("Council\nbudget passes");
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    view_->mouseUp(TreeEvent("3", kRight));
    // Request 0 is the menu and request 1 the dialog that Edit opens from it.
    ASSERT_EQ(modal.Requests().size(), 2u);
    EXPECT_EQ(modal.Requests()[1].title, "Write node content");
    EXPECT_EQ(label, "Content of :TITLE");
    // The dialog starts with the node's full text, not with the shortened summary of its row.
    EXPECT_EQ(initial, "A headline long enough to be cut");
    EXPECT_EQ(VyXMLChConv(title->GetNode()->getTextContent()).GetWideText(), L"Council\nbudget passes");
    // The line feed becomes a blank and the text is cut to 19 characters: "Council" 7, blank 1,
    // "budget" 6, blank 1, "pass" 4. The element itself keeps the full text with its line feed.
    EXPECT_EQ(title->GetSummary(), L"Council budget pass");
    EXPECT_TRUE(content_->IsModified());
    EXPECT_EQ(listener_.calls, (Calls{"ItemActivated item", "NodeContentEdited item 3"}));

    // Cancel changes nothing.
    listener_.calls.clear();
    // The first edit set the flag, so it is reset here; otherwise the check after Cancel could not
    // tell the two edits apart.
    content_->SetModified(false);
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) {
        dynamic_cast<ZelNodeContentDialog&>(dialog).SetText("ignored");
        ScriptedModalService::PressButton(dialog, "btCancel");
    });
    // Called directly, without a click, so not even ItemActivated may turn up in the calls.
    view_->EditNodeContent(title);
    EXPECT_EQ(title->GetSummary(), L"Council budget pass");
    EXPECT_FALSE(content_->IsModified());
    EXPECT_TRUE(listener_.calls.empty());
}

TEST_F(ContentViewGestureTest, EditingANodeWithChildElementsDropsTheirRows)
{
    ScriptedModalService modal;
    // Parents are opened from the top down: row 5 can be found once 4 is open, and row 6 once 5
    // is.
    Row("4")->setOpen(true);
    ZelXMLTreeViewItem* para = Row("5");
    para->setOpen(true);
    // Puts the child row on the clipboard just before the edit of its parent deletes it. The
    // clipboard hands out a row pointer, which would dangle if it were not emptied.
    Row("6")->setSelected(true, true);
    view_->keyPressed(juce::KeyPress('c', kCtrl, 0), &view_->GetTree());
    ASSERT_FALSE(view_->GetClipboard().IsEmpty());
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) {
        dynamic_cast<ZelNodeContentDialog&>(dialog).SetText("Plain");
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    view_->EditNodeContent(para);
    EXPECT_EQ(para->getNumSubItems(), 0);
    EXPECT_FALSE(para->mightContainSubItems());
    EXPECT_TRUE(view_->GetClipboard().IsEmpty()) << "the clipboard's row went";
    EXPECT_EQ(para->GetSummary(), L"Plain");
    EXPECT_EQ(XmllintErrors(*content_, ContentViewDataPath("content-view.xsd")), "");
}
} // namespace
