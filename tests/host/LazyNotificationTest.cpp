// Subjects and observers: attachments, enabling, lazy delivery rounds and their copies.

#include "CommandTestPlugIn.h"

#include "host/commands/CommandProcessor.h"

#include <gtest/gtest.h>

namespace {

using namespace cmdtest;

// A test command changes a document's state, and observers attached to the document's subject log
// what reaches them. A regular attachment is told of the change as an Update; a lazy one gets a
// LazyUpdate in a round that comes after it, with data copied for that round. The tests vary how
// and when observers are attached, then compare the whole event log in order, so that a missing,
// doubled or early message shows. Undo and redo start rounds of their own but do not log the
// command's Do or DoNotify again.
TEST(LazyNotifications, OneCopyPerRoundSharedByTheLazyObservers) {
  Fixture f;
  InterfacePtr<IObserver> first = f.NewObserver("first");
  InterfacePtr<IObserver> second = f.NewObserver("second");
  for (IObserver* observer : {first.get(), second.get()})
    f.DocSubject()->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);

  ASSERT_EQ(f.Set(1), kSuccess);
  EXPECT_EQ(LastRecord()->copies, 1);
  EXPECT_EQ(TestObserver::Of(first)->LastLazyData(), TestObserver::Of(second)->LastLazyData());
  f.Host()->GetCommands().Undo(&f.Doc());
  f.Host()->GetCommands().Redo(&f.Doc());
  EXPECT_EQ(LastRecord()->copies, 3);
  EXPECT_EQ(f.TestEvents(), (std::vector<std::string>{
                                "Do 1", "DoNotify",
                                "first LazyUpdate 0x7E5007 state 1", "second LazyUpdate 0x7E5007 state 1",
                                "first LazyUpdate 0x7E5007 state 2", "second LazyUpdate 0x7E5007 state 2",
                                "first LazyUpdate 0x7E5007 state 3", "second LazyUpdate 0x7E5007 state 3",
                            }));
}

TEST(LazyNotifications, DisabledObserverReceivesNothing) {
  Fixture f;
  InterfacePtr<IObserver> observer = f.NewObserver("obs");
  f.DocSubject()->AttachObserver(observer, IID_ICOMMANDMGR, IID_IOBSERVER, ISubject::kRegularAttachment);
  f.DocSubject()->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);
  // Both attachments stay in place; only delivery is switched off.
  observer->SetEnabled(kFalse);
  f.Set(1);
  EXPECT_EQ(f.TestEvents(), (std::vector<std::string>{"Do 1", "DoNotify"}));
  observer->SetEnabled(kTrue);
  f.Set(2);
  // The log holds the 2 events of the first Set and 5 of the second. The round missed while the
  // observer was disabled is not made up for, as that would give more than 7.
  EXPECT_EQ(f.TestEvents().size(), 2u + 5u);
}

TEST(LazyNotifications, DetachThenAttachLeavesOneAttachment) {
  Fixture f;
  InterfacePtr<IObserver> observer = f.NewObserver("obs");
  InterfacePtr<ISubject> subject = f.DocSubject();
  // The first round starts with no attachment, the second with the one left by the first, so both
  // starting points are covered.
  for (int round = 0; round < 2; ++round) {
    subject->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kBothAttachments);
    // Attaching again for the same observer, protocol and IID must not add an entry; otherwise the
    // detach below could leave one behind.
    subject->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);
    subject->DetachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kBothAttachments);
    EXPECT_FALSE(subject->IsAttached(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment));
    subject->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kBothAttachments);
  }
  EXPECT_TRUE(subject->IsAttached(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kBothAttachments));
  // Three attach calls were made in each round, yet the observer hears of the change once in each
  // way.
  f.Set(1);
  EXPECT_EQ(f.TestEvents(),
            (std::vector<std::string>{"Do 1", "DoNotify", "obs Update 0x7E5007 change 0x7E5003",
                                      "obs LazyUpdate 0x7E5007 state 1"}))
      << "kind 2 gets both Update and LazyUpdate, once each";
}

TEST(LazyNotifications, AttachmentsAreKeptPerObserverIID) {
  Fixture f;
  InterfacePtr<IObserver> observer = f.NewObserver("obs");
  InterfacePtr<ISubject> subject = f.DocSubject();
  subject->AttachObserver(observer, kLazyProtocol, kOtherObserverIID, ISubject::kRegularAttachment);
  EXPECT_TRUE(subject->IsAttached(observer, kLazyProtocol, kOtherObserverIID, ISubject::kRegularAttachment));
  EXPECT_FALSE(subject->IsAttached(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kRegularAttachment));
  // Asking for both kinds is true only if both are there; the regular attachment alone is not
  // enough.
  EXPECT_FALSE(subject->IsAttached(observer, kLazyProtocol, kOtherObserverIID, ISubject::kBothAttachments));
}

TEST(LazyNotifications, ObserverThatDiesIsDropped) {
  Fixture f;
  {
    // The block ends without a detach, so the observer is released while the subject still lists
    // it. The attachment must not keep it alive, nor may the next change reach it.
    InterfacePtr<IObserver> observer = f.NewObserver("gone");
    f.DocSubject()->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kBothAttachments);
  }
  EXPECT_EQ(f.Set(1), kSuccess);
  EXPECT_EQ(f.TestEvents(), (std::vector<std::string>{"Do 1", "DoNotify"}));
}

TEST(LazyNotifications, OutsideACommandTheLazyRoundFollowsAtOnce) {
  Fixture f;
  InterfacePtr<IObserver> observer = f.NewObserver("obs");
  f.DocSubject()->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);
  auto record = std::make_shared<CounterCommandRecord>();
  // The change is sent straight to the subject, with no command whose end the lazy round could
  // wait for. The record is shared with the data so that the test can count the copies.
  f.DocSubject()->ModelChange(ClassID(0x7E5099), kLazyProtocol, nullptr, new CounterLazyData(record));
  // The copy has been made by the time ModelChange returns, so the round ran inside that call.
  EXPECT_EQ(record->copies, 1);
  EXPECT_EQ(f.TestEvents(), (std::vector<std::string>{"obs LazyUpdate 0x7E5007 state 1"}));
}

}  // namespace
