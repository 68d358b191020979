// The place processor: the linked-frame rules, tagged frames, binary ids and EI records done by
// ProcessPending, the placed-frame map, and the content copy of a new-EI-from-library placement.

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"

#include "ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "InDesignModel/Core/VyXMLSnapshotInterface.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "SeededProperty.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/notify/IObserver.h"
#include "host/notify/ISubject.h"
#include "host/objects/Boss.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/TextIDs.h"
#include "testing/LogFolderLines.h"
#include "testing/model/FakeZelEIContentManager.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace place_processor_test
{

// These two ids tie the registrations below to the bindings ResourcesWithRecordingFakes rewrites.
// A fake is reached only if the same id stands in both places, so they must change together and
// stay distinct from each other.
constexpr hs::ImplementationID kPlaceTagUtilsImpl{0x7F104901};
constexpr hs::ImplementationID kPlaceEIContentManagerImpl{0x7F104902};

HS_REGISTER_IMPLEMENTATION(FakeZelTagUtils, kPlaceTagUtilsImpl);
HS_REGISTER_IMPLEMENTATION(FakeZelEIContentManager, kPlaceEIContentManagerImpl);

// The model's resources with the session's tag utilities and EI content manager recording.
hs::PlugInResources ResourcesWithRecordingFakes()
{
    hs::PlugInResources resources = ZelModelResources();
    for (auto& addIn : resources.addIns)
        for (auto& binding : addIn.interfaces) {
            // Only the implementation of a binding is swapped. Its interface id stays, so code
            // that asks the workspace for the default interface gets the fake without knowing it.
            // The casts in TagUtils() and Contents() rest on this swap.
            if (binding.iid == IZelTagUtils::kDefaultIID)
                binding.impl = kPlaceTagUtilsImpl;
            if (binding.iid == IZelEIContentManager::kDefaultIID)
                binding.impl = kPlaceEIContentManagerImpl;
        }
    return resources;
}

/**
    Thread A: a story "\rsecond" through two short frames, so that its second line (text index 1
    on) lies in the second frame; thread B: "Hello world" through two tall frames, all in the first.
    The processor is the process-wide one, emptied before and after each case.
*/
class PlaceProcessorTest : public ::testing::Test
{
protected:
    // The plug-in is loaded before the document is built, and the processor is emptied last. A
    // failed load ends SetUp at the assertion, leaving builder_ and text_ null.
    void SetUp() override
    {
        // The log goes to this fixture's own temporary folder, the one CountErrorLines() reads.
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("place");
        resources_ = ResourcesWithRecordingFakes();
        // The plug-in is given the address of resources_, which is therefore a member and not a
        // local of SetUp.
        model_ = std::make_unique<hs::PlugIn>(&resources_);
        ASSERT_TRUE(host_.LoadPlugIn(model_.get()));
        builder_ = std::make_unique<hs::DocBuilder>();
        text_ = std::make_unique<hs::TextBuilder>(*builder_);
        const hs::UID spread = builder_->GetSpreads().front();
        const hs::UID storyA = text_->AddStory("\rsecond");
        // The first frame is only 14 high (10 to 24), room for the line the leading "\r" ends. The
        // second is 100 high and takes "second", so both frames of thread A show text.
        threadA_ = {text_->AddTextFrame(spread, {10, 10, 200, 24}, storyA),
                    text_->AddTextFrame(spread, {10, 40, 200, 140}, storyA)};
        const hs::UID storyB = text_->AddStory("Hello world");
        threadB_ = {text_->AddTextFrame(spread, {10, 200, 200, 400}, storyB),
                    text_->AddTextFrame(spread, {10, 420, 200, 600}, storyB)};
        // The mode is set on its own because ProcessPending leaves it as it finds it. What an
        // earlier case left in the queues is worked off here, before the new case queues anything.
        Processor().SetMode(0);
        Processor().ProcessPending();
        VyKelTextUpdateManager::GetInstance().Reset();
    }

    // Runs while builder_ and its document still exist, so frames left in the queues can still be
    // resolved. It does not empty the placed-frame map: a case that adds entries there has to
    // remove them itself.
    void TearDown() override
    {
        Processor().ProcessPending();
        Processor().SetMode(0);
        VyKelTextUpdateManager::GetInstance().Reset();
    }

    static ZelDPlaceProcessor& Processor() { return ZelDPlaceProcessor::GetInstance(); }
    hs::IDataBase* DataBase() const { return builder_->GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(DataBase(), uid); }
    KelPageItem Item(hs::UID uid) const { return KelPageItem(Ref(uid)); }
    // Sets id and type together, so a table row never inherits half of its state from the row
    // before. An id of 0 stands for a frame without an EI.
    void SetEi(hs::UID frame, int eiId, int eiType) const
    {
        KelPageItem item = Item(frame);
        item.SetEiId(eiId);
        item.SetEiType(eiType);
    }
    hs::InterfacePtr<IZelModelUtils> Utils()
    {
        return hs::InterfacePtr<IZelModelUtils>(host_->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
    }
    // The local pointer gives up its reference on return, so the reference handed out relies on
    // the workspace keeping the object. The cast holds because the fixture's resources bind this
    // interface to the fake.
    FakeZelTagUtils& TagUtils()
    {
        const hs::InterfacePtr<IZelTagUtils> utils(host_->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
        return *static_cast<FakeZelTagUtils*>(utils.get());
    }
    FakeZelEIContentManager& Contents()
    {
        const hs::InterfacePtr<IZelEIContentManager> manager(host_->GetWorkspaceRef(), IZelEIContentManager::kDefaultIID);
        return *static_cast<FakeZelEIContentManager*>(manager.get());
    }
    // Counts over the whole log folder, so a case takes the count before its step and compares the
    // difference.
    std::size_t CountErrorLines() { return CountLogErrorLines(logs_.Path()); }

    std::vector<hs::UID> threadA_;
    std::vector<hs::UID> threadB_;
    std::unique_ptr<hs::DocBuilder> builder_;
    std::unique_ptr<hs::TextBuilder> text_;

private:
    TestTemporaryHome logs_;
    // Declared before model_ and host_, and so destroyed after both: the plug-in was built on the
    // address of this member.
    hs::PlugInResources resources_;
    std::unique_ptr<hs::PlugIn> model_;
    hs::TestHost host_;
};

// Each row gives P (the frame before) and C (the linked frame) an EI id and type, links C, runs
// one pass and compares both frames, the "different EIs" flag and the journal. A rule can change
// either frame, so P is checked as well as C.
TEST_F(PlaceProcessorTest, LinkedFrameRules)
{
    {
        // C is the frame of the linked frame's column 1: the linked frame itself.
        const hs::InterfacePtr<hs::ITextFrameColumn> column(Ref(text_->TextFrameOf(threadA_[1])),
                                                            hs::IID_ITEXTFRAMECOLUMN);
        // Pins down what the rows rely on: asked from the second frame's column, index 1 leads
        // back to the second frame itself and not to its neighbour.
        hs::UIDRef holder;
        GetColumnFrame(holder, column.get(), 1);
        ASSERT_EQ(holder, Ref(threadA_[1]));
    }
    // The first four numbers are the state before the pass, the expect fields the state after it.
    // differentEis stands for two effects that go together: the flag in the model utilities and an
    // undo of one step in the journal.
    struct Row
    {
        const char* name;
        bool firstOfThread;
        int pId, pType, cId, cType;
        int expectPId, expectPType, expectCId, expectCType;
        bool differentEis;
    };
    // Usually P's EI goes to C: P 5/2 and C 6/1 end as 5/2 on both, and with equal ids C's type 4
    // becomes P's 3. It goes the other way when P has none and C's type is above 1: 0/0 and 6/3
    // end as 6/3 on both. Nothing is copied for two different EIs both above type 1, which is
    // undone instead, nor from a P of type 1 to a C without an EI.
    const Row rows[] = {
        {"first of its thread", true, 5, 2, 0, 0, 5, 2, 0, 0, false},
        {"type 1 behind type 2", false, 5, 2, 6, 1, 5, 2, 5, 2, false},
        {"same EI", false, 5, 3, 5, 4, 5, 3, 5, 3, false},
        {"two EIs above type 1", false, 5, 2, 6, 3, 5, 2, 6, 3, true},
        {"P with an EI, C without", false, 5, 2, 0, 0, 5, 2, 5, 2, false},
        {"P without, C above type 1", false, 0, 0, 6, 3, 6, 3, 6, 3, false},
        {"P of type 1, C without", false, 5, 1, 0, 0, 5, 1, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row links the head of thread B. No frame stands before it, so p is then the
        // frame after it and only shows that a neighbour's 5/2 is not taken over.
        const std::vector<hs::UID>& thread = row.firstOfThread ? threadB_ : threadA_;
        const hs::UID p = row.firstOfThread ? threadB_[1] : thread[0];
        const hs::UID c = row.firstOfThread ? threadB_[0] : thread[1];
        SetEi(p, row.pId, row.pType);
        SetEi(c, row.cId, row.cType);
        // The flag and the journal outlast a row. Without this reset, the row after "two EIs above
        // type 1" would still see its flag and its undo entry and fail.
        Utils()->SetLinkDifferentEisAttempted(false);
        hs::Host::Get()->GetJournal().Clear();

        // The processor is given the text frame inside the page item, while the EI data is set and
        // read on the page item itself.
        Processor().SetLinkedFrame(Ref(text_->TextFrameOf(c)));
        Processor().ProcessPending();

        EXPECT_EQ(Item(p).GetStoredEiId(), row.expectPId);
        EXPECT_EQ(Item(p).GetEiType(), row.expectPType);
        EXPECT_EQ(Item(c).GetStoredEiId(), row.expectCId);
        EXPECT_EQ(Item(c).GetEiType(), row.expectCType);
        EXPECT_EQ(Utils()->WasLinkDifferentEisAttempted(), row.differentEis);
        // Compared in both directions: the undo entry has to be there for two different EIs and
        // has to be absent in the other rows.
        EXPECT_EQ(hs::Host::Get()->GetJournal().Contains("undo", "undo 1 steps"), row.differentEis);

        // The linked frame was cleared: a second pass changes nothing.
        SetEi(c, 0, 0);
        // C is without an EI again and P still has its own. Were the linked frame still held, a
        // row with P at 5/2 would fill C with 5 once more, so the 0 below shows it was let go.
        Processor().ProcessPending();
        EXPECT_EQ(Item(c).GetStoredEiId(), 0);
    }
}

// Thread B's first frame shows all its text, as a frame linked to a filled one usually does: the
// rules still take the linked frame as C and the one before it as P.
TEST_F(PlaceProcessorTest, LinkingAfterAFrameShowingAllTheTextFollowsTheRules)
{
    struct Row
    {
        const char* name;
        int cId, cType;
        int expectCId, expectCType;
        bool differentEis;
    };
    // The same outcomes as the matching rows of LinkedFrameRules, here with a linked frame that
    // shows no text. P is 5/2 in both rows and is therefore not a column of the table.
    const Row rows[] = {
        {"two EIs above type 1", 6, 3, 6, 3, true},
        {"C without an EI", 0, 0, 5, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetEi(threadB_[0], 5, 2);
        SetEi(threadB_[1], row.cId, row.cType);
        Utils()->SetLinkDifferentEisAttempted(false);
        hs::Host::Get()->GetJournal().Clear();

        Processor().SetLinkedFrame(Ref(text_->TextFrameOf(threadB_[1])));
        Processor().ProcessPending();

        EXPECT_EQ(Item(threadB_[1]).GetStoredEiId(), row.expectCId);
        EXPECT_EQ(Item(threadB_[1]).GetEiType(), row.expectCType);
        // P keeps its EI in both rows, whether C takes it over or the link is undone.
        EXPECT_EQ(Item(threadB_[0]).GetStoredEiId(), 5);
        EXPECT_EQ(Utils()->WasLinkDifferentEisAttempted(), row.differentEis);
        EXPECT_EQ(hs::Host::Get()->GetJournal().Contains("undo", "undo 1 steps"), row.differentEis);
    }
}

// Follows a tagged frame through one pass: the content node is placed through the tag utilities
// once per queue entry, the story gets its observer, and its snapshots and pending updates are
// brought to one each although the frame was queued twice.
TEST_F(PlaceProcessorTest, TaggedFrameQueuedTwiceIsPlacedTwiceAndItsStoryMarkedOnce)
{
    const hs::UID frame = threadB_[0];
    KelPageItem item = Item(frame);
    item.SetTagObjectType(6);
    item.SetTagObjectId(12);
    item.SetTagIndex(4);
    const hs::UID story = text_->StoryOf(frame);
    KelDocument(builder_->GetDocument()).SetDocumentId(7);
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(hs::CreateObject2<IVyKelDataTagTextAttr>(kVyKelDataTagTextAttrBoss));
    ASSERT_TRUE(tag);
    // The values match those set on the frame, but in another order: here the index 4 comes first,
    // then type 6 and id 12.
    tag->Set(hs::PMString("Hello"), 4, 6, 12);
    text_->ApplyAttribute(story, 0, 5, tag.get());
    // The hook answers for the tagged run, characters 0 up to but not including 5, which is
    // "Hello". It adds a reference for the caller to release; without it, that release would use
    // up the one the local pointer holds.
    TagUtils().queryTagAtHook = [&tag](hs::int32, hs::RangeData& range) {
        range = hs::RangeData(0, 5);
        tag->AddRef();
        return tag.get();
    };
    // Story updates now reach the manager whose pending count is read below. SetUp has reset that
    // manager, so the count can be compared with 1 directly.
    VyXMLSnapshotInterface::SetUpdateSink(&VyKelTextUpdateManager::GetInstance());
    const hs::UID untagged = Item(threadA_[0]).GetUIDRef().GetUID();
    // The untagged frame stands between the two entries of the tagged one, so the case also shows
    // that it neither stops the pass nor keeps the second entry from being placed.
    Processor().QueueTaggedFrame(Ref(frame));
    Processor().QueueTaggedFrame(Ref(untagged));
    Processor().QueueTaggedFrame(Ref(frame));

    Processor().ProcessPending();

    // The fake records other calls too, so only the placements are picked out before they are
    // counted.
    std::vector<std::vector<std::string>> placed;
    for (const RecordedCall& call : TagUtils().Calls())
        if (call.name == "PlaceContentNode")
            placed.push_back(call.arguments);
    ASSERT_EQ(placed.size(), 2u) << "the untagged frame places nothing";
    EXPECT_EQ(placed[0], placed[1]);
    // The recorded arguments come in the order object type, object id, tag index, frame.
    EXPECT_EQ(placed[0][0], "6");
    EXPECT_EQ(placed[0][1], "12");
    EXPECT_EQ(placed[0][2], "4");
    EXPECT_EQ(placed[0][3], "uid:" + std::to_string(frame));

    const hs::InterfacePtr<hs::IObserver> observer(Ref(story), ZelEdtStoryObserver::kObserverIID);
    const hs::InterfacePtr<hs::ISubject> subject(Ref(story), hs::IID_ISUBJECT);
    ASSERT_TRUE(observer && subject);
    // Looks for the attachment on the story's own subject, under the story text protocol and the
    // observer's id. An observer that merely exists on the story would not pass.
    EXPECT_TRUE(subject->IsAttached(observer.get(), hs::IID_ITEXTMODEL_STORY, ZelEdtStoryObserver::kObserverIID,
                                    hs::ISubject::kBothAttachments));
    const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots(Ref(story), IVyXMLSnapshotInterface::kDefaultIID);
    const auto* snapshot = static_cast<const VyXMLSnapshotInterface*>(snapshots.get());
    EXPECT_EQ(snapshot->GetSnapshotCount(), 1u) << "reset to the one snapshot of the marked range";
    EXPECT_EQ(VyKelTextUpdateManager::GetInstance().GetPendingCount(), 1u) << "the tagged run of the story";
    // The sink is static and would outlast the case. The hook refers to the local tag pointer, so
    // it too is taken off before that pointer goes, as TearDown runs another pass.
    VyXMLSnapshotInterface::SetUpdateSink(nullptr);
    TagUtils().queryTagAtHook = nullptr;
}

TEST_F(PlaceProcessorTest, BinaryIdsAndEiRecordsAreWrittenAndTheQueuesEmptied)
{
    const hs::UID image = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    const hs::UID other = builder_->AddFrame(builder_->GetSpreads().front(), {300, 100, 350, 160});
    // One frame may be queued under several ids: image stands under 77 and 99 and ends with 99,
    // while other keeps its single 88.
    Processor().QueueBinaryIdFrame(Ref(other), 88);
    Processor().QueueBinaryIdFrame(Ref(image), 77);
    Processor().QueueBinaryIdFrame(Ref(image), 99);
    KelDocument document(builder_->GetDocument());
    document.SetDocumentId(7);
    document.SetEiInfo(40, 0, 0, false, false);
    // The queue entry below names only the frame, so the frame has to carry the record's EI, 40,
    // for the pass to find the right record.
    SetEi(image, 40, 3);
    Processor().QueueEiRecordFrame(Ref(image));

    Processor().ProcessPending();

    EXPECT_EQ(Item(image).GetBinaryId(), 99) << "ascending binary ids: the last one written stays";
    EXPECT_EQ(Item(other).GetBinaryId(), 88);
    EXPECT_TRUE(document.IsEiInLayout(40)) << "the EI record follows its frame";
    // Set back to 0 so that an entry still queued would show: a second pass would write 77 or 99
    // again.
    Item(image).SetBinaryId(0);
    Processor().ProcessPending();
    EXPECT_EQ(Item(image).GetBinaryId(), 0) << "nothing left queued";
}

// Frames of two documents queued under one binary id in one pass: each frame gets it in its own
// document, and the frame of the first document that has the second frame's UID keeps none.
TEST_F(PlaceProcessorTest, ABinaryIdQueuedForFramesOfTwoDocumentsReachesEachInItsOwnDocument)
{
    hs::DocBuilder second;
    const hs::UID secondImage = second.AddFrame(second.GetSpreads().front(), {300, 10, 350, 60});
    hs::UID image = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    // UIDs count per database, so one number can name an object in both documents. Frames are
    // added until the first document's UIDs have passed secondImage. Equality is not enough: image
    // would then be the very object that has to stay without an id.
    while (image <= secondImage)
        image = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    ASSERT_EQ(Item(secondImage).GetBinaryId(), 0);

    Processor().QueueBinaryIdFrame(Ref(image), 77);
    // The reference is built by hand because Ref() always ties a UID to the fixture's own
    // database.
    Processor().QueueBinaryIdFrame(hs::UIDRef(second.GetDataBase(), secondImage), 77);
    // The pass has to run while the second document is alive, since the queue holds a frame of it.
    Processor().ProcessPending();

    EXPECT_EQ(Item(image).GetBinaryId(), 77);
    EXPECT_EQ(KelPageItem(hs::UIDRef(second.GetDataBase(), secondImage)).GetBinaryId(), 77);
    // An entry that kept only the bare UID, or took the first frame's database for both, would
    // have written 77 here.
    EXPECT_EQ(Item(secondImage).GetBinaryId(), 0) << "the first document's object of the same UID";
}

TEST_F(PlaceProcessorTest, PlacedFramesMapAndModeAreLeftByProcessPending)
{
    const hs::UIDRef& document = builder_->GetDocument();
    const hs::UID first = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    const hs::UID second = builder_->AddFrame(builder_->GetSpreads().front(), {300, 100, 350, 160});
    // The result tells whether the frame opened a new entry for its document and source EI. The
    // second frame under 31 gets false but is added all the same, as the list below shows.
    EXPECT_TRUE(Processor().AddPlacedFrame(Ref(first), 31));
    EXPECT_FALSE(Processor().AddPlacedFrame(Ref(second), 31));
    EXPECT_TRUE(Processor().AddPlacedFrame(Ref(second), 32));
    // A value other than the 0 from SetUp, so that a pass resetting the mode would be noticed.
    Processor().SetMode(-1);
    Processor().ProcessPending();

    const hs::UIDList& placed = Processor().GetPlacedFrames(document, 31);
    EXPECT_EQ(placed.GetDataBase(), DataBase());
    EXPECT_EQ(placed.GetUIDs(), (std::vector<hs::UID>{first, second}));
    EXPECT_EQ(Processor().GetMode(), -1);
    EXPECT_TRUE(Processor().GetPlacedFrames(document, 99).IsEmpty()) << "an unknown id";
    Processor().RemovePlacedFrames(document, 31);
    // Removing an id that has no entry is allowed and leaves the others alone: 32 still has its
    // one frame.
    Processor().RemovePlacedFrames(document, 99);
    EXPECT_TRUE(Processor().GetPlacedFrames(document, 31).IsEmpty());
    EXPECT_EQ(Processor().GetPlacedFrames(document, 32).Length(), 1);
    Processor().RemovePlacedFrames(document, 32);
    EXPECT_TRUE(Processor().AddPlacedFrame(Ref(first), 31)) << "a removed id starts a new entry";
    // The map belongs to the process-wide processor and a pass does not empty it. An entry left
    // under 31 could turn the first AddPlacedFrame of a later case from true to false.
    Processor().RemovePlacedFrames(document, 31);
}

// One library element placed in two documents: each document's frames make their own entry, so the
// second document's placement runs its own new-EI command and neither list holds a UID of the other.
TEST_F(PlaceProcessorTest, PlacedFramesOfOneSourceEiInTwoDocumentsStayApart)
{
    hs::DocBuilder other;
    const hs::UID otherFrame = other.AddFrame(other.GetSpreads().front(), {300, 10, 350, 60});
    const hs::UID frame = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    const hs::UID second = builder_->AddFrame(builder_->GetSpreads().front(), {300, 100, 350, 160});

    EXPECT_TRUE(Processor().AddPlacedFrame(Ref(frame), 31));
    EXPECT_TRUE(Processor().AddPlacedFrame(hs::UIDRef(other.GetDataBase(), otherFrame), 31))
        << "the first frame of the id in the other document";
    // False although an add for the other document came in between: whether an entry is new is
    // decided per document, and this one already has frame under 31.
    EXPECT_FALSE(Processor().AddPlacedFrame(Ref(second), 31));

    const hs::UIDList& here = Processor().GetPlacedFrames(builder_->GetDocument(), 31);
    const hs::UIDList& there = Processor().GetPlacedFrames(other.GetDocument(), 31);
    EXPECT_EQ(here.GetDataBase(), DataBase());
    EXPECT_EQ(here.GetUIDs(), (std::vector<hs::UID>{frame, second}));
    EXPECT_EQ(there.GetDataBase(), other.GetDataBase());
    EXPECT_EQ(there.GetUIDs(), (std::vector<hs::UID>{otherFrame}));

    Processor().RemovePlacedFrames(other.GetDocument(), 31);
    EXPECT_TRUE(Processor().GetPlacedFrames(other.GetDocument(), 31).IsEmpty());
    EXPECT_EQ(Processor().GetPlacedFrames(builder_->GetDocument(), 31).Length(), 2) << "the other document's entry only";
    Processor().RemovePlacedFrames(builder_->GetDocument(), 31);
}

TEST_F(PlaceProcessorTest, CopyEiContentFillsTheCommandData)
{
    // The XML library has to be running before the content below parses its buffer.
    content_manager_test::InitialiseXmlOnce();
    auto* content = new KelXMLContent(6, 51, 0);
    // The length of 30 is the 29 characters of the XML and the terminating zero of the literal.
    content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>("<ROOT nodeid=\"1\" lastid=\"3\"/>"), 30);
    // The case holds a reference of its own, so the content outlives the processor's release and
    // its count can still be read. The Release at the end gives it up.
    content->AddRef();
    Contents().getEiContentAnswer = content;
    Contents().duplicateEiContentNodeIds = {2, 3};
    NewEiFromLibraryCmdData data(builder_->GetDocument(), 50, 101, 51);
    data.SetItems(hs::UIDList(Ref(threadB_[0])));
    // Starts unlocked, so the check at the end speaks of CopyEiContent alone.
    Utils()->SetDBObserverLocked(false);

    Processor().CopyEiContent(data);

    // The order matters: EI 50 is duplicated into 51 first, and only then is the content of 51
    // read, so what lands in the command data is the copy's content.
    EXPECT_EQ(Contents().Names(), (std::vector<std::string>{"DuplicateEiContent", "GetEiContent"}));
    EXPECT_EQ(Contents().Calls()[0].arguments[0], "50");
    EXPECT_EQ(Contents().Calls()[0].arguments[1], "51");
    EXPECT_EQ(Contents().Calls()[1].arguments[0], "51");
    EXPECT_EQ(data.GetNodeIds(), (std::set<std::int32_t>{2, 3}));
    ASSERT_NE(data.GetContentBytes(), nullptr);
    // The text is built from pointer and length, without relying on the bytes ending in a zero.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(data.GetContentBytes()), data.GetContentLength())
                  .find("lastid=\"3\""),
              std::string::npos);
    EXPECT_EQ(content->GetRefCount(), 1) << "the reference GetEiContent gave was released";
    EXPECT_FALSE(Utils()->IsDBObserverLocked()) << "the lock ended with the step";
    content->Release();
}

// A failure in one step must neither leave ProcessPending nor hold up the steps after it, and the
// frames of the failed step are dropped instead of being tried again.
TEST_F(PlaceProcessorTest, AFailingTaggedFrameStepIsLoggedAndEveryQueueEmptied)
{
    const hs::UID frame = threadB_[0];
    // The tag index alone is enough for the frame to count as tagged; object type and id are left
    // unset.
    Item(frame).SetTagIndex(4);
    TagUtils().placeContentNodeHook = [] { throw std::runtime_error("tag utilities failed"); };
    const hs::UID image = builder_->AddFrame(builder_->GetSpreads().front(), {300, 10, 350, 60});
    Processor().QueueTaggedFrame(Ref(frame));
    Processor().QueueTaggedFrame(Ref(frame));
    Processor().QueueBinaryIdFrame(Ref(image), 77);
    const std::size_t errorsBefore = CountErrorLines();

    EXPECT_NO_THROW(Processor().ProcessPending());

    // One line for two queued frames: the first exception ends the whole tagged-frame step, so the
    // second frame is not tried.
    EXPECT_EQ(CountErrorLines(), errorsBefore + 1);
    EXPECT_EQ(Item(image).GetBinaryId(), 77) << "the next step ran";
    // The calls of the first pass are forgotten and the hook no longer throws, so a frame still
    // queued would now show up as a recorded call.
    TagUtils().Clear();
    TagUtils().placeContentNodeHook = nullptr;
    Item(image).SetBinaryId(0);
    Processor().ProcessPending();
    EXPECT_TRUE(TagUtils().Calls().empty()) << "the tagged frames were dropped";
    EXPECT_EQ(Item(image).GetBinaryId(), 0);
}

TEST_F(PlaceProcessorTest, AFrameQueuedDuringAPassWaitsForTheNextOne)
{
    const hs::UIDRef frame = Ref(threadB_[0]);
    Item(threadB_[0]).SetTagIndex(4);
    int placed = 0;
    // Queues the frame again on the first placement only, otherwise each pass would leave work for
    // the next one. The frame is captured by value, the counter by reference, so the hook has to
    // be taken off before the counter goes.
    TagUtils().placeContentNodeHook = [&placed, frame] {
        if (++placed == 1)
            Processor().QueueTaggedFrame(frame);
    };
    Processor().QueueTaggedFrame(frame);

    Processor().ProcessPending();
    // A pass reading the live queue would have met the new entry at once and counted 2 here.
    EXPECT_EQ(placed, 1);
    Processor().ProcessPending();
    EXPECT_EQ(placed, 2) << "the frame queued by the first pass";
    Processor().ProcessPending();
    EXPECT_EQ(placed, 2);
    TagUtils().placeContentNodeHook = nullptr;
}

// Generated placements of library elements in two documents: after every step, each document's
// list for each source element holds exactly the frames placed there, in placing order, and a
// removal empties that document's list only.
TEST_F(PlaceProcessorTest, GeneratedPlacementsStayWithTheirDocumentAndSource)
{
    hs::DocBuilder other;
    // Indexed by document, then by frame. The tops are 10, 70 and 130 and each frame is 50 high,
    // so the frames of one document do not overlap.
    std::vector<hs::UIDRef> frames[2];
    for (int i = 0; i < 3; ++i) {
        const double top = 10.0 + 60 * i;
        frames[0].push_back(Ref(builder_->AddFrame(builder_->GetSpreads().front(), {300, top, 350, top + 50})));
        frames[1].push_back(
            hs::UIDRef(other.GetDataBase(), other.AddFrame(other.GetSpreads().front(), {300, top, 350, top + 50})));
    }
    const hs::UIDRef documents[2] = {builder_->GetDocument(), other.GetDocument()};
    seeded_property::Check(
        [&] {
            // The model the processor is compared with, keyed by document index and source EI. A
            // pair without an entry stands for an empty list.
            std::map<std::pair<int, int>, std::vector<hs::UID>> expected;
            // A step is add or remove, document, source and frame. Adds are drawn four times as
            // often as removals, so that lists grow. inRange leaves out its upper bound, which
            // gives documents 0 and 1, sources 31 and 32 and frames 0 to 2.
            const auto steps = *rc::gen::container<std::vector<std::tuple<bool, int, int, int>>>(rc::gen::tuple(
                rc::gen::weightedElement<bool>({{4, true}, {1, false}}), rc::gen::inRange(0, 2), rc::gen::inRange(31, 33),
                rc::gen::inRange(0, 3)));
            for (const auto& [add, document, source, frame] : steps) {
                if (add) {
                    Processor().AddPlacedFrame(frames[document][frame], source);
                    // With three frames per document the same one is often drawn again. The model
                    // then lists it twice, so the processor has to keep repeats and their order.
                    expected[{document, source}].push_back(frames[document][frame].GetUID());
                } else {
                    // The pair may have no entry at this point; the removal then has to change
                    // nothing, just as erase does in the model.
                    Processor().RemovePlacedFrames(documents[document], source);
                    expected.erase({document, source});
                }
                // All four pairs are compared after each step, not only the one just touched, so a
                // frame landing under another document or source is caught at the step that put it
                // there.
                for (int d = 0; d < 2; ++d) {
                    for (int e = 31; e < 33; ++e) {
                        const hs::UIDList& placed = Processor().GetPlacedFrames(documents[d], e);
                        const auto found = expected.find({d, e});
                        RC_ASSERT(placed.GetUIDs() == (found != expected.end() ? found->second : std::vector<hs::UID>{}));
                        // The database is compared only for a list that holds frames; an empty one
                        // need not name a document.
                        RC_ASSERT(placed.IsEmpty() || placed.GetDataBase() == documents[d].GetDataBase());
                    }
                }
            }
            // The next generated sequence starts with an empty model but meets the same processor,
            // so the four lists it may have filled are emptied here.
            for (int d = 0; d < 2; ++d)
                for (int e = 31; e < 33; ++e)
                    Processor().RemovePlacedFrames(documents[d], e);
        },
        seeded_property::Bounds{40, 20, 0x91ACE});
}

} // namespace place_processor_test
