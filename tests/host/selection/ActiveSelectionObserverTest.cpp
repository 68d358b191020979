// What an active-selection observer is told: selection changes, changes of the front document
// (to none included), attribute changes after commands and their undo, deleted selected items.

#include "SelectionFixture.h"

#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/documents/DocumentManager.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/SelectionHooks.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

#include <functional>

namespace selectiontest {
namespace {

// Inserts three characters into the document's story through a command, so observers hear of it
// and it can be undone. The command's result is returned for the caller to assert on.
ErrorCode InsertText(const SelectionDocument& doc, int32 position) {
  InterfacePtr<ITextModelCmds> cmds(UIDRef(doc.db, doc.story), IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> insert(cmds->InsertCmd(position, std::make_shared<WideString>("abc")));
  return CmdUtils::ProcessCommand(insert);
}

ErrorCode Delete(const SelectionDocument& doc, UID item) {
  InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
  remove->SetItemList(Items(doc.db, {item}));
  return CmdUtils::ProcessCommand(remove);
}

// Stands for a command that changes a page item without deleting it or touching the selection. The
// flag has to be set before the command is processed.
ErrorCode Lock(const SelectionDocument& doc, UID item) {
  InterfacePtr<ICommand> lock(CmdUtils::CreateCommand(kLockPositionCmdBoss));
  lock->SetItemList(Items(doc.db, {item}));
  InterfacePtr<IBoolData>(lock, IID_IBOOLDATA2)->Set(kTrue);
  return CmdUtils::ProcessCommand(lock);
}

// One row of the table: prepare builds the starting state, act makes the change under test, and
// told gives the expected messages.
struct ObserverCase {
  const char* name;
  // Runs before the observer is attached and the journal cleared.
  std::function<void(SelectionFixture&, SelectionDocument&)> prepare;
  std::function<void(SelectionFixture&, SelectionDocument&)> act;
  // A function rather than a fixed list, because the UIDs in the messages exist only once the
  // row's document has been made.
  std::function<std::vector<std::string>(const SelectionDocument&)> told;
};

class ObserverTest : public ::testing::TestWithParam<ObserverCase> {};

TEST_P(ObserverTest, IsToldOncePerChange) {
  SelectionFixture fixture;
  SelectionDocument doc;
  // What prepare sets off stays unheard, since the observer is attached afterwards and the journal
  // is cleared as well.
  GetParam().prepare(fixture, doc);
  fixture.AttachObserver();
  fixture.AttachObserver();  // attaching again attaches once
  fixture.ClearJournal();
  GetParam().act(fixture, doc);
  // Comparing the complete list checks the number of messages along with their text, so a change
  // told twice fails, and so does a message where none is due.
  EXPECT_EQ(fixture.Told(), GetParam().told(doc));
}

// The prepare step for rows that start from a new document without a selection.
void Nothing(SelectionFixture&, SelectionDocument&) {}

void SelectText(SelectionFixture&, SelectionDocument& doc) { SetTextSelection(UIDRef(doc.db, doc.story), 2, 5); }

void SelectTwoFrames(SelectionFixture&, SelectionDocument& doc) { SetLayoutSelection(Items(doc.db, {doc.a, doc.b})); }

// An ASSERT inside one of these functions ends just that function. TEST_P still goes on to compare
// the messages, so a failed step can show up as two failures. Rows with an empty list check that
// unrelated or repeated changes stay silent.
INSTANTIATE_TEST_SUITE_P(
    Table, ObserverTest,
    ::testing::Values(
        ObserverCase{"SettingASelection", Nothing, SelectTwoFrames,
                     [](const SelectionDocument& d) { return std::vector<std::string>{"changed layout " + ItemsText({d.a, d.b})}; }},
        ObserverCase{"SettingTheSameSelectionAgain", SelectTwoFrames, SelectTwoFrames,
                     [](const SelectionDocument&) { return std::vector<std::string>{}; }},
        ObserverCase{"TextCommandOnTheSelectedStory", SelectText,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(InsertText(d, 0), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"attribute text 1 item 0"}; }},
        ObserverCase{"UndoOfTheTextCommand",
                     [](SelectionFixture& f, SelectionDocument& d) {
                       // The insertion belongs to the preparation, so the undo is the one change
                       // that can be told. It is expected to produce the same message as the
                       // command itself.
                       SelectText(f, d);
                       ASSERT_EQ(InsertText(d, 0), kSuccess);
                     },
                     [](SelectionFixture& f, SelectionDocument& d) { ASSERT_TRUE(f.Host()->GetCommands().Undo(d.db)); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"attribute text 1 item 0"}; }},
        ObserverCase{"TextCommandOnAnotherStoryThanTheSelected", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(InsertText(d, 0), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{}; }},
        ObserverCase{"PageItemCommandOnASelectedItem", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(Lock(d, d.b), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"attribute text 0 item 1"}; }},
        ObserverCase{"RedoOfThePageItemCommand",
                     [](SelectionFixture& f, SelectionDocument& d) {
                       // A redo needs something undone first. Both the lock and its undo happen
                       // before the observer listens, which leaves the redo alone to be told.
                       SelectTwoFrames(f, d);
                       ASSERT_EQ(Lock(d, d.b), kSuccess);
                       ASSERT_TRUE(f.Host()->GetCommands().Undo(d.db));
                     },
                     [](SelectionFixture& f, SelectionDocument& d) { ASSERT_TRUE(f.Host()->GetCommands().Redo(d.db)); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"attribute text 0 item 1"}; }},
        ObserverCase{"PageItemCommandOnAnItemNotSelected", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(Lock(d, d.c), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{}; }},
        ObserverCase{"ANewDocumentComesToFront", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument&) { DocBuilder second; },
                     [](const SelectionDocument&) { return std::vector<std::string>{"changed no suites"}; }},
        ObserverCase{"SwitchingBackToTheFirstDocument",
                     [](SelectionFixture& f, SelectionDocument& d) {
                       // The frames are selected before the second document takes the front.
                       // Switching back must report these two again, so the selection stays with
                       // its document while another one is in front.
                       SelectTwoFrames(f, d);
                       DocBuilder second;
                     },
                     [](SelectionFixture&, SelectionDocument& d) { SetFrontDocument(d.builder.GetDocument()); },
                     [](const SelectionDocument& d) { return std::vector<std::string>{"changed layout " + ItemsText({d.a, d.b})}; }},
        ObserverCase{"ClosingTheLastDocument", SelectTwoFrames,
                     [](SelectionFixture& f, SelectionDocument& d) { ASSERT_EQ(f.Host()->GetDocuments().Close(d.builder.GetDocument()), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"changed front none"}; }},
        ObserverCase{"DeletingASelectedFrame", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(Delete(d, d.a), kSuccess); },
                     [](const SelectionDocument& d) { return std::vector<std::string>{"changed layout " + ItemsText({d.b})}; }},
        ObserverCase{"DeletingAFrameNotSelected", SelectTwoFrames,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(Delete(d, d.c), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{}; }},
        // The story goes with its only frame, and the text selection with it.
        ObserverCase{"DeletingTheOnlyFrameOfTheSelectedStory", SelectText,
                     [](SelectionFixture&, SelectionDocument& d) { ASSERT_EQ(Delete(d, d.textFrame), kSuccess); },
                     [](const SelectionDocument&) { return std::vector<std::string>{"changed no suites"}; }}),
    [](const ::testing::TestParamInfo<ObserverCase>& info) { return std::string(info.param.name); });

TEST(ActiveSelectionObserver, ADetachedObserverIsToldNothing) {
  SelectionFixture fixture;
  SelectionDocument doc;
  fixture.AttachObserver();
  // The observer is fetched from the application boss, where it is detached through its own
  // interface.
  InterfacePtr<IObserver> observer(fixture.Host()->GetApplicationBoss(), kObserverIID);
  observer->AutoDetach();
  // Removes whatever attaching and detaching may have written, so the check concerns the selection
  // made next.
  fixture.ClearJournal();
  SetLayoutSelection(Items(doc.db, {doc.a}));
  EXPECT_TRUE(fixture.Told().empty());
}

TEST(ActiveSelectionObserver, ASelectionChangedInsideACommandIsToldAfterIt) {
  SelectionFixture fixture;
  SelectionDocument doc;
  fixture.AttachObserver();
  fixture.ClearJournal();
  // The open sequence holds messages back. The selection changes twice inside it, first to a and
  // then to c, and nothing may be told until it ends.
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  SetLayoutSelection(Items(doc.db, {doc.a}));
  SetLayoutSelection(Items(doc.db, {doc.c}));
  EXPECT_TRUE(fixture.Told().empty());
  // A command runs inside the sequence too. The deleted frame b is not selected at this point, so
  // it adds no message of its own.
  ASSERT_EQ(Delete(doc, doc.b), kSuccess);
  CmdUtils::EndCommandSequence(sequence);
  // One message for two changes, naming the final selection c. The selection of a in between is
  // not reported.
  EXPECT_EQ(fixture.Told(), std::vector<std::string>{"changed layout " + ItemsText({doc.c})});
}

}  // namespace
}  // namespace selectiontest
