// The story's content snapshots through host commands, undo and redo, with a recording sink.

#include "InDesignModel/Core/VyXMLSnapshotInterface.h"
#include "InDesignModel/Core/VyXMLUpdateSink.h"
#include "ModelDocumentFixture.h"
#include "host/commands/ICommand.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"

#include <vector>

namespace snapshot_test
{

constexpr hs::ClassID kSnapshotTestCmd{0x7F001101};
constexpr hs::ImplementationID kSnapshotTestCmdImpl{0x7F001102};

// The entries the next test command records before it commits.
std::vector<PendingUpdate> gNextPending;

// Records the pending entries on its item's story and commits them, as the text update manager
// and the story observer do for an edit.
class SnapshotTestCommand final : public hs::Command
{
public:
    // The constructor takes only the boss, so the entries reach Do through gNextPending and the
    // story through the item list.
    explicit SnapshotTestCommand(hs::IPMUnknown* boss) : Command(boss) {}
    void Do() override
    {
        const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots(GetItemList()->GetRef(0), IVyXMLSnapshotInterface::kDefaultIID);
        for (const PendingUpdate& entry : gNextPending)
            snapshots->SetPending(entry);
        // One commit after the loop puts all entries of an edit into a single snapshot, which undo
        // and redo then treat as one step.
        snapshots->Commit();
    }
};

HS_REGISTER_IMPLEMENTATION(SnapshotTestCommand, kSnapshotTestCmdImpl);

// Keeps only the node ids, in call order, which is enough wherever the entries of a test differ by
// node.
class RecordingSink final : public VyXMLUpdateSink
{
public:
    void QueueUpdate(const PendingUpdate& update) override { queued.push_back(update.nodeId); }
    std::vector<int> queued;
};

// The fields other than the two parameters are fixed, so entries made with the default object
// differ by nodeId alone.
PendingUpdate Entry(int nodeId, int objectId = 100)
{
    PendingUpdate entry;
    entry.objectType = 6;
    entry.objectId = objectId;
    entry.nodeId = nodeId;
    entry.documentUID = 1;
    entry.storyUID = 30;
    return entry;
}

class VyXMLSnapshotInterfaceTest : public ModelDocumentFixture
{
protected:
    void AddTestClasses(hs::PlugInResources& resources) override
    {
        // Ties the test command's boss to its ICommand implementation, so that CreateCommand in
        // Edit can build it from the class ID.
        resources.bosses.push_back({kSnapshotTestCmd, {{hs::IID_ICOMMAND, kSnapshotTestCmdImpl}}});
    }
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        story_ = Ref(Builder().AddStory());
        // Adding the story changes the document. Marking it saved afterwards lets the IsModified
        // checks see only what the test itself does.
        Builder().MarkSaved();
        // The sink is set on the class, not on one story, and points into this fixture. TearDown
        // has to clear it before the fixture is destroyed.
        VyXMLSnapshotInterface::SetUpdateSink(&sink_);
    }
    void TearDown() override
    {
        VyXMLSnapshotInterface::SetUpdateSink(nullptr);
        ModelDocumentFixture::TearDown();
    }

    VyXMLSnapshotInterface& Snapshots()
    {
        const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots(story_, IVyXMLSnapshotInterface::kDefaultIID);
        // static_cast checks nothing at run time, so this holds only while the story's
        // implementation of the interface is VyXMLSnapshotInterface.
        return *static_cast<VyXMLSnapshotInterface*>(snapshots.get());
    }
    // Runs the test command with the entries; answers the command's result.
    hs::ErrorCode Edit(std::vector<PendingUpdate> entries)
    {
        // Must be filled before ProcessCommand, because Do reads it while the command runs.
        gNextPending = std::move(entries);
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kSnapshotTestCmd));
        command->SetItemList(hs::UIDList(story_));
        return hs::CmdUtils::ProcessCommand(command.get());
    }
    std::vector<int> Apply()
    {
        // Cleared first, so the answer holds only what this call queued and an empty result means
        // that the index had not moved.
        sink_.queued.clear();
        Snapshots().ApplyIndexChange();
        return sink_.queued;
    }

    hs::UIDRef story_;
    RecordingSink sink_;
};

using Nodes = std::vector<int>;

TEST_F(VyXMLSnapshotInterfaceTest, SameKeyTwiceKeepsTheSecondEntry)
{
    // Same key as the first Entry(4): undoStepCount is not part of the key, which makes it the
    // mark that tells the two apart.
    PendingUpdate second = Entry(4);
    second.undoStepCount = 9;
    ASSERT_EQ(Edit({Entry(4), Entry(2), second}), hs::kSuccess);
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 1);
    std::vector<PendingUpdate> queued;
    // RecordingSink drops everything but the node id, so this sink keeps whole entries to make
    // undoStepCount visible.
    struct Keep final : VyXMLUpdateSink {
        std::vector<PendingUpdate>* to;
        void QueueUpdate(const PendingUpdate& update) override { to->push_back(update); }
    } keep;
    keep.to = &queued;
    VyXMLSnapshotInterface::SetUpdateSink(&keep);
    Snapshots().ApplyIndexChange();
    ASSERT_EQ(queued.size(), 2u) << "one entry per key";
    EXPECT_EQ(queued[0].nodeId, 2) << "in key order";
    EXPECT_EQ(queued[1].undoStepCount, 9) << "the second entry replaced the first";
}

TEST_F(VyXMLSnapshotInterfaceTest, CommitWithNothingPendingChangesNothing)
{
    Snapshots().Commit();
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(DataBase()->IsModified()) << "no PreDirty";
    // The same holds inside a command: an empty commit adds no snapshot, leaves the index at 0 and
    // does not dirty the document.
    ASSERT_EQ(Edit({}), hs::kSuccess);
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 0);
    EXPECT_EQ(Snapshots().GetSnapshotCount(), 0u);
    EXPECT_FALSE(DataBase()->IsModified());
}

TEST_F(VyXMLSnapshotInterfaceTest, UndoAndRedoMoveTheIndexAndQueueTheSameSnapshot)
{
    ASSERT_EQ(Edit({Entry(1)}), hs::kSuccess);
    EXPECT_EQ(Apply(), Nodes({1}));
    ASSERT_EQ(Edit({Entry(2), Entry(3)}), hs::kSuccess);
    EXPECT_EQ(Apply(), Nodes({2, 3}));
    EXPECT_EQ(UndoSteps(), 2);

    ASSERT_TRUE(History()->Undo(DataBase()));
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 1) << "the host restored the index";
    EXPECT_EQ(Snapshots().GetSnapshotCount(), 2u) << "undo leaves the list";
    // The applied index is still 2 and the current one is 1, so applying crosses the second
    // snapshot and queues its entries. Undo thus queues the nodes of the edit that was taken back,
    // not those of the snapshot it returns to.
    EXPECT_EQ(Apply(), Nodes({2, 3})) << "the second snapshot, once";
    EXPECT_EQ(Snapshots().GetAppliedIndex(), 1);
    EXPECT_EQ(Apply(), Nodes()) << "nothing moved since";

    ASSERT_TRUE(History()->Redo(DataBase()));
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 2);
    EXPECT_EQ(Apply(), Nodes({2, 3})) << "redo queues it again";
}

TEST_F(VyXMLSnapshotInterfaceTest, ACommitAfterAnUndoReplacesTheUndoneSnapshot)
{
    ASSERT_EQ(Edit({Entry(1)}), hs::kSuccess);
    ASSERT_EQ(Edit({Entry(2)}), hs::kSuccess);
    Apply();
    ASSERT_TRUE(History()->Undo(DataBase()));
    // Brings the applied index down to 1 as well. After the next commit only the step from 1 to 2
    // is open, so only node 7 is queued.
    Apply();
    // The list was {1}, {2} with the index at 1. The commit drops {2} and appends {7}, so the
    // count stays 2 instead of growing to 3.
    ASSERT_EQ(Edit({Entry(7)}), hs::kSuccess);
    EXPECT_EQ(Snapshots().GetSnapshotCount(), 2u);
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 2);
    EXPECT_EQ(Apply(), Nodes({7})) << "the new snapshot is the second";

    // Two undos with no apply between them move the index from 2 to 0, and the single apply that
    // follows has to cover both snapshots.
    ASSERT_TRUE(History()->Undo(DataBase()));
    ASSERT_TRUE(History()->Undo(DataBase()));
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 0);
    EXPECT_EQ(Apply(), Nodes({1, 7})) << "back over both, in list order";
}

TEST_F(VyXMLSnapshotInterfaceTest, ResetForgetsTheHistoryAndAppliesWhatIsPending)
{
    ASSERT_EQ(Edit({Entry(1)}), hs::kSuccess);
    Apply();
    // Reset queues by itself, without Apply, so node 1 from the earlier apply must be removed
    // before the empty check.
    sink_.queued.clear();
    Snapshots().Reset();
    EXPECT_EQ(Snapshots().GetSnapshotCount(), 0u);
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 0);
    EXPECT_EQ(Snapshots().GetAppliedIndex(), 0);
    EXPECT_TRUE(sink_.queued.empty()) << "nothing pending, nothing queued";

    // Set in reverse order and outside a command. Reset turns both into the first snapshot of a
    // new list and applies it at once, in key order.
    Snapshots().SetPending(Entry(5));
    Snapshots().SetPending(Entry(4));
    Snapshots().Reset();
    EXPECT_EQ(Snapshots().GetSnapshotCount(), 1u);
    EXPECT_EQ(Snapshots().GetCurrentIndex(), 1);
    EXPECT_EQ(Snapshots().GetAppliedIndex(), 1);
    EXPECT_EQ(sink_.queued, Nodes({4, 5}));
}

TEST_F(VyXMLSnapshotInterfaceTest, WithoutASinkNothingIsQueuedAndTheIndexIsStillApplied)
{
    ASSERT_EQ(Edit({Entry(1)}), hs::kSuccess);
    VyXMLSnapshotInterface::SetUpdateSink(nullptr);
    Snapshots().ApplyIndexChange();
    // The applied index catches up with the current one even though the entries went nowhere, so
    // setting a sink later does not bring them back.
    EXPECT_EQ(Snapshots().GetAppliedIndex(), 1);
    EXPECT_TRUE(sink_.queued.empty());
}

} // namespace snapshot_test
