// Collecting, deleting and duplicating the frames of one EI, against the simulated content server.

#include "ContentManagerTestSupport.h"

#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ei_frame_copies_test
{

// Checks that an EI's frames are collected, deleted and duplicated as whole units, where a group
// counts once and a threaded story brings all its frames. The fixture builds a small document with
// tagged frames and scripts the server's answer to the creation of an EI. Duplicating collects the
// frames, copies them and only then asks the server for a new EI, whose id the copies receive.
// Tests compare the top-level items before and after, and check that two flags of the model
// utilities come back as they were.
constexpr int kCreateEi = 75;
// The scripted answer and the expected results share this id. None of the fixture's own frames
// carry it, so frames found under it are copies.
constexpr int kNewEi = 500;

// EI 12 has two frames in one group (with a frame of no EI) and a two-frame text thread; EI 13 one
// frame of its own. The server answers the creation of an EI with id 500, type 3.
class EiFrameCopiesTest : public content_manager_test::ContentManagerTest
{
protected:
    // The base class comes first. The document is then built piece by piece, and the EI ids are
    // written to frames before they are grouped.
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        server_.SetScript(kCreateEi, [](const SimRequest&) {
            return SimAnswer::Data({SimValue::Int(kNewEi), SimValue::Empty(), SimValue::Int(3), SimValue::Int(kNewEi)});
        });
        builder_ = std::make_unique<hs::DocBuilder>();
        hs::TextBuilder text(*builder_);
        const hs::UID spread = builder_->GetSpreads().front();
        const hs::UID first = Frame(builder_->AddFrame(spread, {10, 10, 50, 50}), 12);
        const hs::UID second = Frame(builder_->AddFrame(spread, {60, 10, 90, 50}), 12);
        // Has no EI id, yet it shares the group, so it shows what happens to a bystander when the
        // group is treated as a whole.
        const hs::UID plain = builder_->AddFrame(spread, {100, 10, 120, 50});
        group_ = builder_->AddGroup({first, second, plain});
        const hs::UID story = text.AddStory("threaded text");
        // Both frames show the same story, which is what makes them a thread.
        thread_ = {Frame(text.AddTextFrame(spread, {10, 100, 90, 150}, story), 12),
                   Frame(text.AddTextFrame(spread, {10, 200, 90, 250}, story), 12)};
        // Belongs to another EI and must survive every operation on EI 12.
        other_ = Frame(builder_->AddFrame(spread, {300, 10, 350, 50}), 13);
        KelDocument document(Document());
        document.SetDocumentId(7);
        document.SaveDocData();
    }

    hs::UIDRef Document() const { return builder_->GetDocument(); }
    // Marks a frame as belonging to an EI and returns its UID, so that the call can wrap the
    // creation of the frame.
    hs::UID Frame(hs::UID uid, int eiId) const
    {
        KelPageItem frame(hs::UIDRef(builder_->GetDataBase(), uid));
        frame.SetEiId(eiId);
        frame.SetEiType(3);
        return uid;
    }
    // Sorting by UID keeps the comparison independent of the order in which frames were collected.
    static std::vector<hs::UID> Sorted(const hs::UIDList& list)
    {
        std::vector<hs::UID> uids;
        for (hs::int32 i = 0; i < list.Length(); ++i)
            uids.push_back(list.At(i));
        std::sort(uids.begin(), uids.end());
        return uids;
    }
    // A group counts as one item and its members are not listed. The fixture starts with four: the
    // group, two thread frames and the frame of EI 13.
    std::vector<hs::UID> TopLevelItems() const
    {
        std::vector<KelPageItem> items;
        KelDocument(Document()).GetPageItems(items, false, false, false, false);
        std::vector<hs::UID> uids;
        for (const KelPageItem& item : items)
            uids.push_back(item.GetUIDRef().GetUID());
        std::sort(uids.begin(), uids.end());
        return uids;
    }

    std::unique_ptr<hs::DocBuilder> builder_;
    hs::UID group_ = hs::kInvalidUID;
    std::vector<hs::UID> thread_;
    hs::UID other_ = hs::kInvalidUID;
};

TEST_F(EiFrameCopiesTest, CollectTakesTheGroupOnceAndTheWholeThread)
{
    hs::UIDList frames(builder_->GetDataBase());
    CollectEiFrames(Document(), frames, 12);
    std::vector<hs::UID> expected = {group_, thread_[0], thread_[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(frames), expected);
    // Two frames of EI 12 lie in the group, so adding the group once per member would give 4.
    EXPECT_EQ(frames.Length(), 3);
}

TEST_F(EiFrameCopiesTest, DeleteRemovesTheCollectedFrames)
{
    DeleteEiFrames(Document(), 12);
    // The frame without an EI is gone as well, since deleting the group takes its members with it.
    EXPECT_EQ(TopLevelItems(), std::vector<hs::UID>{other_});
}

TEST_F(EiFrameCopiesTest, DuplicateWithoutFramesDoesNothing)
{
    // Cleared so that the commands that built the document don't count below.
    hs::Host::Get()->GetJournal().Clear();
    EXPECT_EQ(DuplicateEiFrames(Document(), 99), 0);
    EXPECT_EQ(hs::Host::Get()->GetJournal().Count("command"), 0u);
    EXPECT_EQ(Requests(kCreateEi), 0);
}

TEST_F(EiFrameCopiesTest, DuplicateMakesAnEiOfTheCopiesAndRestoresTheFlags)
{
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    // The flags start with opposite values, and the failing case below uses the reverse. A version
    // that simply set fixed values at the end would fail one of the two tests.
    utils->SetFlagA(false);
    utils->SetMerging(true);
    const std::vector<hs::UID> before = TopLevelItems();

    EXPECT_EQ(DuplicateEiFrames(Document(), 12), kNewEi);

    EXPECT_EQ(Requests(kCreateEi), 1);
    // The group adds one item and the thread two, and the originals remain.
    EXPECT_EQ(TopLevelItems().size(), before.size() + 3) << "a copy of the group and of both thread frames";
    std::vector<KelPageItem> copies;
    KelDocument(Document()).GetEiFrames({kNewEi}, copies, false, false);
    EXPECT_EQ(copies.size(), 3u);
    EXPECT_FALSE(utils->GetFlagA());
    EXPECT_TRUE(utils->IsMerging());
}

// Copying comes before the server request, so a failed copy must leave no EI created on the
// server. The flags have to be given back on this path too.
TEST_F(EiFrameCopiesTest, FailedDuplicateAnswersZeroAndRestoresTheFlags)
{
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    utils->SetFlagA(true);
    utils->SetMerging(false);
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kDuplicateCmdBoss);

    EXPECT_EQ(DuplicateEiFrames(Document(), 12), 0);

    EXPECT_EQ(Requests(kCreateEi), 0);
    EXPECT_TRUE(utils->GetFlagA());
    EXPECT_FALSE(utils->IsMerging());
}


// A text frame grouped with a picture (a headline beside its photo), one of EI 14; and EI 15: a
// grouped text frame whose story runs on into a frame outside the group. Each frame goes with its
// outermost group or on its own, once: collected, deleted and duplicated whole.
class GroupedTextFrameTest : public EiFrameCopiesTest
{
protected:
    void SetUp() override
    {
        // Must run first, because it creates the document builder used below.
        EiFrameCopiesTest::SetUp();
        hs::TextBuilder text(*builder_);
        const hs::UID spread = builder_->GetSpreads().front();
        const hs::UID headline = Frame(text.AddTextFrame(spread, {10, 300, 90, 340}, text.AddStory("Headline")), 14);
        const hs::UID photo = Frame(builder_->AddFrame(spread, {10, 350, 90, 400}), 14);
        headlineGroup_ = builder_->AddGroup({headline, photo});
        // One story for two frames: the first is put into a group and the second stays outside, so
        // following the thread leads out of the group.
        const hs::UID story = text.AddStory("Body text running on");
        const hs::UID start = Frame(text.AddTextFrame(spread, {100, 300, 190, 340}, story), 15);
        const hs::UID caption = Frame(builder_->AddFrame(spread, {100, 350, 190, 400}), 15);
        bodyGroup_ = builder_->AddGroup({start, caption});
        runOn_ = Frame(text.AddTextFrame(spread, {200, 300, 290, 340}, story), 15);
    }

    // Keeps the order of collection, unlike Sorted, so the tests here also check which item comes
    // first.
    std::vector<hs::UID> Collected(int eiId) const
    {
        hs::UIDList frames(builder_->GetDataBase());
        CollectEiFrames(Document(), frames, eiId);
        std::vector<hs::UID> uids;
        for (hs::int32 i = 0; i < frames.Length(); ++i)
            uids.push_back(frames.At(i));
        return uids;
    }

    hs::UID headlineGroup_ = hs::kInvalidUID;
    hs::UID bodyGroup_ = hs::kInvalidUID;
    hs::UID runOn_ = hs::kInvalidUID;
};

TEST_F(GroupedTextFrameTest, AGroupedTextFrameTravelsWithItsGroupOnly)
{
    EXPECT_EQ(Collected(14), std::vector<hs::UID>{headlineGroup_});
    // The grouped start of the thread is represented by its group, and the frame outside stands
    // alone. Listing the start frame too would copy or delete it twice.
    EXPECT_EQ(Collected(15), (std::vector<hs::UID>{bodyGroup_, runOn_}));

    const std::vector<hs::UID> before = TopLevelItems();
    EXPECT_EQ(DuplicateEiFrames(Document(), 14), kNewEi);
    EXPECT_EQ(TopLevelItems().size(), before.size() + 1) << "one copy of the group, nothing beside it";
    std::vector<KelPageItem> copies;
    KelDocument(Document()).GetEiFrames({kNewEi}, copies, false, false);
    // A second copy of the headline would appear here as a further frame of the new EI.
    EXPECT_EQ(copies.size(), 1u) << "the copy of the group and no second headline";

    DeleteEiFrames(Document(), 15);
    std::vector<hs::UID> left = TopLevelItems();
    EXPECT_EQ(std::count(left.begin(), left.end(), bodyGroup_) + std::count(left.begin(), left.end(), runOn_), 0);
    // From the earlier count, the copied headline group adds one, and deleting EI 15 removes two:
    // the body group and the frame its story runs on into.
    EXPECT_EQ(left.size(), before.size() + 1 - 2);
}

} // namespace ei_frame_copies_test
