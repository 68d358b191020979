// The story's observer through undo and redo: Update then LazyUpdate each time, and what it
// commits from Update belongs to the command's undo step.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/journal/Journal.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// Processes one insert in an observed story, undoes it and redoes it, clearing the journal before
// each step so that the entries compared belong to that step alone. A second story is observed but
// not edited, so an entry for it would break the match with the expected pair. A snapshot value
// set beforehand shows which undo step a change made during the notification belongs to.
TEST(StoryObserver, GetsUpdateThenLazyUpdateForTheEditItsUndoAndItsRedo) {
  TextFixture fixture;
  DocBuilder doc;
  TextBuilder text(doc);
  IDataBase* db = doc.GetDataBase();
  const UID story = text.AddStory("abc");
  const UID other = text.AddStory("untouched");
  fixture.ObserveStory(UIDRef(db, story));
  fixture.ObserveStory(UIDRef(db, other));
  InterfacePtr<ITestSnapshot> snapshot(UIDRef(db, story), kSnapshotIID);
  ASSERT_TRUE(snapshot);
  // With commitSnapshots on, GetIndex must read 7 once the insert has been processed, 0 after its
  // undo and 7 again after its redo, so the value has to travel with the insert's own step.
  snapshot->SetPending(7);
  Hooks().commitSnapshots = true;

  const std::vector<std::string> once{"Update 0x202 change 0x7F000D10", "LazyUpdate 0x202"};
  fixture.Host().GetJournal().Clear();
  InterfacePtr<ITextModelCmds> commands(text.Model(story), IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> insert(commands->InsertCmd(1, std::make_shared<WideString>(std::wstring(L"x"))));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  EXPECT_EQ(fixture.Texts("test"), once);
  EXPECT_EQ(snapshot->GetIndex(), 7) << "committed from Update";

  fixture.Host().GetJournal().Clear();
  ASSERT_TRUE(fixture.Undo(db));
  EXPECT_EQ(fixture.Texts("test"), once) << "only the story the step changed, Update first";
  EXPECT_EQ(text.Model(story)->GetText(0, 4).GetUTF8String(), "abc\r");
  EXPECT_EQ(snapshot->GetIndex(), 0) << "the commit was in the insert's undo step";

  fixture.Host().GetJournal().Clear();
  ASSERT_TRUE(fixture.Redo(db));
  EXPECT_EQ(fixture.Texts("test"), once);
  EXPECT_EQ(snapshot->GetIndex(), 7);
  EXPECT_EQ(text.Model(story)->GetText(0, 5).GetUTF8String(), "axbc\r");
}

}  // namespace
}  // namespace texttest
