// Undo and redo over a persistent implementation, with the lazy notifications delivered again.

#include "CommandTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommandHistory.h"
#include "host/commands/ICommandSequence.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

namespace {

using namespace cmdtest;

// Runs commands on a test document and checks that undo and redo restore its counter, its objects
// and the step counts. History() reaches the command history through the session's command
// processor, while other tests call the host's CommandProcessor directly. Steps are counted for
// each database, so the document and the session database are asked separately. Commands run
// through f_.Set, and a command sequence joins several changes into one step.
InterfacePtr<ICommandHistory> History() {
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

// Gives each test a new document fixture with an observer already attached, so commands run in the
// test body reach the observer from the first one on.
class UndoRedo : public ::testing::Test {
protected:
  UndoRedo() {
    observer_ = f_.NewObserver("obs");
    f_.DocSubject()->AttachObserver(observer_, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);
  }
  int32 LazyState() { return TestObserver::Of(observer_)->LastLazyState(); }

  // Declared before observer_, so the observer pointer is released while the fixture is still
  // alive.
  Fixture f_;
  InterfacePtr<IObserver> observer_;
};

TEST_F(UndoRedo, RestoresTheCounterAndDeliversTheLazyNotificationAgain) {
  ASSERT_EQ(f_.Set(1), kSuccess);
  ASSERT_EQ(f_.Set(2), kSuccess);
  InterfacePtr<ICommandHistory> history = History();
  ASSERT_TRUE(history);
  EXPECT_EQ(history->GetUndoStepCount(&f_.Doc()), 2);
  EXPECT_EQ(LazyState(), 1);

  // Undoes Set(2) alone: the counter goes from 2 back to 1, and one step moves from the undo side
  // to the redo side.
  ASSERT_TRUE(history->Undo(&f_.Doc()));
  EXPECT_EQ(f_.Counter(), 1);
  EXPECT_EQ(LazyState(), 2) << "the undo round's copy is flagged undo";
  EXPECT_EQ(history->GetUndoStepCount(&f_.Doc()), 1);
  EXPECT_EQ(history->GetRedoStepCount(&f_.Doc()), 1);

  ASSERT_TRUE(history->Redo(&f_.Doc()));
  EXPECT_EQ(f_.Counter(), 2);
  EXPECT_EQ(LazyState(), 3) << "the redo round's copy is not flagged undo";
  // The journal below has four rounds but this record counts three copies: Set(2) went through do,
  // undo and redo, while the first do round belongs to Set(1).
  EXPECT_EQ(LastRecord()->copies, 3) << "one copy per delivery round";
  EXPECT_EQ(f_.Host().GetJournal().Texts("lazy"),
            (std::vector<std::string>{"round do 0x7E5007 change 0x7E5003", "round do 0x7E5007 change 0x7E5003",
                                      "round undo 0x7E5007 change 0x7E5003", "round redo 0x7E5007 change 0x7E5003"}));
}

TEST_F(UndoRedo, ANewCommandAfterAnUndoDropsTheRedo) {
  f_.Set(1);
  f_.Set(2);
  InterfacePtr<ICommandHistory> history = History();
  history->Undo(&f_.Doc());
  // One undo step is left at this point. The new command adds its own and drops the undone Set(2),
  // which leaves two undo steps, no redo and a counter of 5.
  f_.Set(5);
  EXPECT_EQ(history->GetRedoStepCount(&f_.Doc()), 0);
  EXPECT_FALSE(history->Redo(&f_.Doc()));
  EXPECT_EQ(history->GetUndoStepCount(&f_.Doc()), 2);
  EXPECT_EQ(f_.Counter(), 5);
}

TEST_F(UndoRedo, StepOperationUndoesNSteps) {
  for (int32 value : {1, 2, 3, 4}) f_.Set(value);
  InterfacePtr<ICommandHistory> history = History();
  // Four steps less three leaves the one from Set(1), so the counter is 1.
  history->UndoSteps(3, f_.DocRef());
  EXPECT_EQ(f_.Counter(), 1);
  EXPECT_EQ(history->GetUndoStepCount(&f_.Doc()), 1);
  // Asks for five steps when one is left: the call stops at the empty history, and the counter is
  // back at its starting value, 0. This call names the document by its database, the one above by
  // f_.DocRef().
  history->UndoSteps(5, &f_.Doc());
  EXPECT_EQ(f_.Counter(), 0) << "no more steps than there are";
  EXPECT_EQ(history->GetUndoStepCount(&f_.Doc()), 0);
}

TEST_F(UndoRedo, SessionSlotNineAnswers4122AsTheCommandHistory) {
  f_.Set(1);
  f_.Set(2);
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  // Queries by the bare number instead of IID_ICOMMANDHISTORY, so the test fails if the processor
  // stops answering to that number.
  InterfacePtr<ICommandHistory> history(processor, PMIID(4122));
  ASSERT_TRUE(history);
  history->UndoSteps(1, f_.DocRef());
  EXPECT_EQ(f_.Counter(), 1);
}

TEST_F(UndoRedo, ASequenceIsOneStepAndStepsBelongToTheirDatabase) {
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  f_.Set(1);
  f_.Set(2);
  EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
  CommandProcessor& commands = f_.Host()->GetCommands();
  EXPECT_EQ(commands.GetUndoStepCount(&f_.Doc()), 1);
  EXPECT_EQ(commands.GetUndoStepCount(f_.Host()->GetSessionDataBase()), 0);
  // Both Set calls lie in one sequence, so a single undo takes the counter from 2 to 0, not to 1.
  commands.Undo(&f_.Doc());
  EXPECT_EQ(f_.Counter(), 0);
  // Undoing back to the starting value does not clear the document's modified state.
  EXPECT_TRUE(f_.Doc().IsModified());
}

TEST_F(UndoRedo, CreatedAndDeletedObjectsComeAndGoWithUndo) {
  // A command whose item list names an object of the document; the test deletes and creates
  // through the database inside a sequence.
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  UID created = f_.Doc().NewUID(kDocClass);
  // The temporary pointer is released at the end of this statement, so the test holds no reference
  // to the object when it is deleted below.
  InterfacePtr<ICounter>(UIDRef(&f_.Doc(), created), kCounterIID)->Set(42);
  CmdUtils::EndCommandSequence(sequence);
  ASSERT_TRUE(f_.Doc().IsValidUID(created));

  // A second sequence makes the deletion a step of its own, so it can be undone without undoing
  // the creation.
  sequence = CmdUtils::BeginCommandSequence();
  f_.Doc().DeleteUID(created);
  CmdUtils::EndCommandSequence(sequence);
  EXPECT_FALSE(f_.Doc().IsValidUID(created));

  CommandProcessor& commands = f_.Host()->GetCommands();
  commands.Undo(&f_.Doc());
  // Undoing the deletion brings the object back under the same UID and with its value 42, so
  // references by UID hold again.
  ASSERT_TRUE(f_.Doc().IsValidUID(created));
  EXPECT_EQ(InterfacePtr<ICounter>(UIDRef(&f_.Doc(), created), kCounterIID)->Get(), 42);
  commands.Undo(&f_.Doc());
  EXPECT_FALSE(f_.Doc().IsValidUID(created));
  // Redoes the creation step, which must restore the value set inside the sequence as well as the
  // object.
  commands.Redo(&f_.Doc());
  EXPECT_EQ(InterfacePtr<ICounter>(UIDRef(&f_.Doc(), created), kCounterIID)->Get(), 42);
}

// A long-running host makes many steps that change nothing (exports, empty sequences): the
// session's history would keep each of them for good.
TEST_F(UndoRedo, AStepThatChangedNothingJoinsNoSessionHistory) {
  CommandProcessor& commands = f_.Host()->GetCommands();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CmdUtils::EndCommandSequence(CmdUtils::BeginCommandSequence()), kSuccess);
  EXPECT_EQ(commands.GetUndoStepCount(f_.Host()->GetSessionDataBase()), 0);
  EXPECT_EQ(commands.GetHistoryStepCount(), 0u);
  // The counterpart to the empty sequences: a command that does change something adds one step,
  // both for its document and in the total.
  ASSERT_EQ(f_.Set(1), kSuccess);
  EXPECT_EQ(commands.GetUndoStepCount(&f_.Doc()), 1);
  EXPECT_EQ(commands.GetHistoryStepCount(), 1u);
}

}  // namespace
