// The text update manager's queue, flush and replay through the model's story observer.

#include "TextEditFixture.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/base/HostConstants.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"

namespace text_edit_test {
namespace {

using TextUpdateManagerTest = TextEditFixture;

// Drives the text update manager through edits, undo, redo and document closes on a test host,
// then compares the node writes and progress lines that result. An edit in a tagged run queues an
// entry for its node. The flush later writes the run's text as it then stands in a "place" line,
// or a "clear" line when the run is gone. The tests step time with Wait, so they can look at the
// queue and the writes on either side of the 501 ms delay.
std::vector<std::string> ProgressLines(hs::TestHost& host)
{
    return host.GetJournal().Lines("progress");
}

TEST_F(TextUpdateManagerTest, TypingInOneRunWritesItsNodeOnce501MillisecondsAfterTheLastKey)
{
    // Each key lands one place after the last, at 2, 3 and 4, so the five tagged characters of
    // "Hello" grow to eight and the single write covers [0,8).
    for (hs::int32 i = 0; i < 3; ++i) {
        now_ += 100'000'000;
        ASSERT_TRUE(Type(story_, 2 + i, "x"));
    }
    EXPECT_EQ(Manager().GetPendingCount(), 1u) << "one entry for the node";
    Wait(500);
    EXPECT_TRUE(Writes().empty()) << "not yet at 500 ms";
    EXPECT_TRUE(ProgressLines(Host()).empty());
    Wait(1);
    EXPECT_EQ(Writes(), std::vector<std::string>{"place 6/9/3 [0,8) Hexxxllo"});
    EXPECT_EQ(ProgressLines(Host()),
              (std::vector<std::string>{"progress: task open \"Updating XML...\" tasks 1", "progress: task do \"\" 1",
                                        "progress: task close"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    Wait(1000);
    EXPECT_EQ(Writes().size(), 1u) << "the queue is empty after a flush";
}

TEST_F(TextUpdateManagerTest, AFlushWithNothingPendingOpensNoProgressBar)
{
    Manager().Flush();
    Manager().FlushNow();
    EXPECT_TRUE(ProgressLines(Host()).empty());
    EXPECT_TRUE(Writes().empty());
}

TEST_F(TextUpdateManagerTest, TheSameKeyQueuedTwiceKeepsOneEntryWithTheLaterUndoStepCount)
{
    PendingUpdate update{6, 9, 3, static_cast<int>(DataBase()->GetRootUID()), static_cast<int>(story_), 0, Ref(story_)};
    Manager().QueueUpdate(update);
    // The entry went in with a count of 0, so the value read back here is the one the manager
    // stamped, and the baseline for the check below.
    const int before = Manager().GetPending().at(0).undoStepCount;
    ASSERT_TRUE(Delete(story_, 5, 1)) << "an untagged character: nothing queued";
    ASSERT_EQ(Manager().GetPendingCount(), 1u);
    // The 99 must not survive: the deletion in between added one step to the history, so the
    // second queueing stamps before + 1 whatever the caller passes.
    update.undoStepCount = 99;
    Manager().QueueUpdate(update);
    const std::vector<PendingUpdate> pending = Manager().GetPending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].undoStepCount, before + 1) << "stamped from the document's history";
}

TEST_F(TextUpdateManagerTest, UndoAndRedoRequeueTheNodeWithTheRestoredText)
{
    ASSERT_TRUE(Type(story_, 2, "xy"));
    Wait(501);
    // Both typed characters came from one Type call and go in one undo step. The manager is not
    // called directly here; the undo itself puts the node back in the queue.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
    Wait(501);
    ASSERT_TRUE(Redo());
    Wait(501);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"place 6/9/3 [0,7) Hexyllo", "place 6/9/3 [0,5) Hello",
                                                  "place 6/9/3 [0,7) Hexyllo"}));
}

TEST_F(TextUpdateManagerTest, DeletingAWholeTaggedRunClearsItsNodeAtTheFlush)
{
    // Six characters cover the tagged "Hello" and the untagged space after it, which leaves
    // "world" and no run for the node. The clear waits for the flush just as a placement does.
    ASSERT_TRUE(Delete(story_, 0, 6));
    EXPECT_TRUE(Writes().empty());
    Wait(501);
    EXPECT_EQ(Writes(), std::vector<std::string>{"clear 6/9/3"});
    EXPECT_EQ(TextOf(story_), "world");
}

TEST_F(TextUpdateManagerTest, EndDeleteNeverGoesBelowZeroAndTheSavedTagIsReleasedOnClear)
{
    Manager().EndDelete();
    EXPECT_EQ(Manager().GetDeleteDepth(), 0);
    Manager().BeginDelete();
    Manager().BeginDelete();
    // Two begins and one end leave a depth of 1. Had the unmatched EndDelete above gone to -1, the
    // depth here would be 0.
    Manager().EndDelete();
    EXPECT_EQ(Manager().GetDeleteDepth(), 1);

    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(Utils()->CreateTagAttribute(L"T", 1, 6, 9));
    // Counts are compared relative to this value, so the test's own reference does not matter:
    // saving adds exactly one and clearing gives it back.
    const int references = CountReferences(tag.get());
    Manager().SaveTag(tag.get(), Ref(story_), 4);
    EXPECT_EQ(CountReferences(tag.get()), references + 1);
    hs::UIDRef story;
    hs::int32 position = 0;
    EXPECT_EQ(Manager().GetSavedTag(story, position), tag.get());
    EXPECT_EQ(story, Ref(story_));
    EXPECT_EQ(position, 4);
    Manager().ClearSavedTag();
    EXPECT_EQ(CountReferences(tag.get()), references);
    EXPECT_EQ(Manager().GetSavedTag(story, position), nullptr);
    EXPECT_TRUE(story.IsNull());
}


// The model's document-watch responder flushes before a document closes; without it (here: its
// responder hidden from the host) a closed document's entries are still dropped at the next flush.
TEST_F(TextUpdateManagerTest, EntriesOfADocumentClosedBeforeTheFlushAreDroppedUnwritten)
{
    Host()->GetFaults().HideInterface(kModelDocWchResponderBoss, hs::IID_IRESPONDER);
    hs::DocBuilder other;
    hs::TextBuilder otherText(other);
    const hs::UID otherStory = otherText.AddStory("Other");
    // Nothing in this story is tagged 6/9/8, so the entry can only end as a "clear" line. That
    // makes it easy to tell from the closed document's entry, which would write 6/9/3.
    Manager().QueueUpdate({6, 9, 8, static_cast<int>(other.GetDataBase()->GetRootUID()), static_cast<int>(otherStory),
                           0, hs::UIDRef(other.GetDataBase(), otherStory)});
    ASSERT_TRUE(Type(story_, 2, "x"));
    ASSERT_EQ(Manager().GetPendingCount(), 2u);
    ASSERT_EQ(Host()->GetDocuments().Close(Builder().GetDocument()), hs::kSuccess);
    Wait(501);
    EXPECT_EQ(Writes(), std::vector<std::string>{"clear 6/9/8"}) << "only the open document's entry (its run is gone)";
    EXPECT_EQ(ProgressLines(Host()).front(), "progress: task open \"Updating XML...\" tasks 1");
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_EQ(CountErrorLines(), 0u);
}

TEST_F(TextUpdateManagerTest, ClosingADocumentWritesItsEntriesBeforeItGoes)
{
    ASSERT_TRUE(Type(story_, 2, "x"));
    ASSERT_EQ(Manager().GetPendingCount(), 1u);
    ASSERT_EQ(Host()->GetDocuments().Close(Builder().GetDocument()), hs::kSuccess);
    EXPECT_EQ(Writes(), std::vector<std::string>{"place 6/9/3 [0,6) Hexllo"}) << "written at once, not 501 ms later";
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    Wait(501);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(CountErrorLines(), 0u);
}
} // namespace
} // namespace text_edit_test
