// "Copy EI" and "Paste EI" through the model utilities: the frames of the selected EIs to the
// scrap, and pasted into another system document as new EIs made on the simulated content server.

#include "ContentManagerTestSupport.h"

#include "InDesignModel/ContentManager/ZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/base/PMRect.h"
#include "host/journal/Faults.h"
#include "host/layout/utils/IBoundsUtils.h"
#include "host/layout/utils/ILockUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/IScrapUtils.h"
#include "host/scrap/ScrapIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ei_copy_test
{

using content_manager_test::kGetSchemaAndContent;

constexpr int kCreateEi = 75;

/**
    Source document 5: EI 200 (type 101) has the frames "a1" and "a2" grouped with "plain" (no EI)
    in one group; EI 300 (type 102) the frame "b", position-locked and edit-locked; EI 400 (type
    100) the frame "low". Target document 9 is empty. Each EI the server creates gets the next id
    from 600 (its extra id one above), type 101.
*/
class EiCopyTest : public content_manager_test::ContentManagerTest
{
protected:
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        // The ids advance by ten, so the first new EI is 600 with the extra id 601 and the second
        // is 610 with 611. The paste test counts frames by these extra ids.
        server_.SetScript(kCreateEi, [this](const SimRequest&) {
            const int id = nextEi_;
            nextEi_ += 10;
            return SimAnswer::Data({SimValue::Int(id), SimValue::Empty(), SimValue::Int(101), SimValue::Int(id + 1)});
        });
        source_ = std::make_unique<hs::DocBuilder>();
        const hs::UID spread = source_->GetSpreads().front();
        uid_["a1"] = Frame(source_->AddFrame(spread, {10, 10, 50, 50}), 200, 101);
        uid_["a2"] = Frame(source_->AddFrame(spread, {60, 10, 90, 50}), 200, 101);
        uid_["plain"] = source_->AddFrame(spread, {100, 10, 120, 50});
        uid_["group"] = source_->AddGroup({uid_["a1"], uid_["a2"], uid_["plain"]});
        uid_["b"] = Frame(source_->AddFrame(spread, {200, 300, 260, 380}), 300, 102);
        uid_["low"] = Frame(source_->AddFrame(spread, {300, 100, 340, 140}), 400, 100);
        // A document id other than 0 is what makes a document a system document for pasting. The
        // last test sets the target's id to 0 to see the paste refused.
        KelDocument(source_->GetDocument()).SetDocumentId(5);
        KelPageItem locked(Ref("b"));
        locked.SetPositionLocked(true);
        locked.SetEditLocked(true);
        target_ = std::make_unique<hs::DocBuilder>();
        KelDocument(target_->GetDocument()).SetDocumentId(9);
        utils_ = host_.Query<IZelModelUtils>();
    }

    // The utilities interface and both documents are let go before the base fixture is torn down.
    void TearDown() override
    {
        utils_ = hs::InterfacePtr<IZelModelUtils>();
        target_.reset();
        source_.reset();
        ContentManagerTest::TearDown();
    }

    // Assigns the frame to its EI and hands the same UID back, so that a new frame can be assigned
    // and registered in one expression.
    hs::UID Frame(hs::UID uid, int eiId, int eiType) const
    {
        KelPageItem frame(hs::UIDRef(source_->GetDataBase(), uid));
        frame.SetEiId(eiId);
        frame.SetEiType(eiType);
        return uid;
    }
    hs::UIDRef Ref(const char* name) const { return hs::UIDRef(source_->GetDataBase(), uid_.at(name)); }
    // The source document is brought to the front before its items are selected, because the tests
    // switch the front document between copying and pasting.
    void SelectInSource(const std::vector<const char*>& names)
    {
        hs::SetFrontDocument(source_->GetDocument());
        hs::UIDList list(source_->GetDataBase());
        for (const char* name : names)
            list.Append(uid_.at(name));
        hs::SetLayoutSelection(list);
    }
    // The copy centre is read through the concrete class, so this cast holds only while the
    // queried interface is implemented by ZelModelUtils.
    hs::PMPoint CopyCentre() { return static_cast<ZelModelUtils*>(utils_.get())->GetCopyCentre(); }
    static hs::PMPoint CentreOf(const hs::UIDList& items)
    {
        const hs::InterfacePtr<hs::IBoundsUtils> bounds(hs::UtilsBoss::QueryUtils<hs::IBoundsUtils>());
        return bounds->GetPasteboardBounds(items).GetCenter();
    }
    // The items on the scrap; empty when it holds none.
    static hs::UIDList ScrapItems()
    {
        const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
        const hs::InterfacePtr<hs::IClipboardController> clipboard(
            static_cast<hs::IClipboardController*>(scrap->QueryScrapController()));
        // A missing clipboard gives a null scrap pointer here, and the list returned is then empty
        // instead of the call failing.
        const hs::InterfacePtr<hs::IPageItemScrapData> data(
            clipboard ? static_cast<hs::IPageItemScrapData*>(clipboard->QueryActiveScrap()) : nullptr);
        return data ? data->GetItemList() : hs::UIDList();
    }
    // The top-level items of the target document's first spread, as the paste leaves them selected.
    std::vector<KelPageItem> TargetFrames(bool expandGroups) const
    {
        std::vector<KelPageItem> items;
        KelDocument(target_->GetDocument()).GetPageItems(items, expandGroups, false, false, false);
        return items;
    }
    // Parameter 9 of a creation request is the source EI. The list keeps the order of sending,
    // which the paste test checks.
    std::vector<int> SentSources()
    {
        std::vector<int> sources;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType == kCreateEi)
                sources.push_back(request.IntParam(9));
        return sources;
    }

    std::unique_ptr<hs::DocBuilder> source_;
    std::unique_ptr<hs::DocBuilder> target_;
    std::map<std::string, hs::UID> uid_;
    hs::InterfacePtr<IZelModelUtils> utils_;
    int nextEi_ = 600;
};

TEST_F(EiCopyTest, CopyOfPageTypeEisCopiesNothingButRecordsTheCopyCentre)
{
    // "low" belongs to an EI of type 100 and "plain" to none, so neither can be copied. The centre
    // is still taken from the whole selection, not just from what reaches the scrap.
    SelectInSource({"low", "plain"});
    utils_->CopyEi();
    EXPECT_TRUE(ScrapItems().IsEmpty());
    hs::UIDList selected(source_->GetDataBase());
    selected.Append(uid_.at("low"));
    selected.Append(uid_.at("plain"));
    EXPECT_EQ(CopyCentre(), CentreOf(selected));
}

TEST_F(EiCopyTest, CopyOfAGroupedFrameCopiesItsOutermostGroupOnce)
{
    // Both frames lead to the same outermost group, which must reach the scrap only once.
    SelectInSource({"a1", "a2"});
    utils_->CopyEi();
    const hs::UIDList copied = ScrapItems();
    ASSERT_EQ(copied.Length(), 1) << "one group, not its members";
    hs::UIDList selected(source_->GetDataBase());
    selected.Append(uid_.at("a1"));
    selected.Append(uid_.at("a2"));
    // The centre is that of the selected frames, not of the copied group. In the coordinates given
    // to AddFrame, "a1" and "a2" span x 10 to 90 with the middle at 50, whereas the group with
    // "plain" reaches 120 and has its middle at 65.
    EXPECT_EQ(CopyCentre(), CentreOf(selected));
}

TEST_F(EiCopyTest, PasteMakesOneNewEiPerSourceEiCentredAndUnlocked)
{
    // The last id in each answer is the requested EI id, so the contents of different EIs can be
    // told apart.
    server_.SetScript(kGetSchemaAndContent, [](const SimRequest& request) {
        content_manager_test::ContentAnswer answer;
        answer.content = "<ROOT nodeid=\"1\" lastid=\"" + std::to_string(request.IntParam(0)) + "\">x</ROOT>";
        return answer.ToAnswer();
    });
    const hs::InterfacePtr<hs::ILockUtils> locks(hs::UtilsBoss::QueryUtils<hs::ILockUtils>());
    // CanLockPosition answers false for an item whose position is already locked. The same call is
    // used at the end to show that the pasted items are not locked.
    ASSERT_FALSE(locks->CanLockPosition(hs::UIDList(Ref("b")))) << "the source frame is position-locked";
    ASSERT_TRUE(KelPageItem(Ref("b")).IsEditLocked());
    // "b" is selected first and "a2" not at all. The new EIs must still be made in ascending
    // source order, and "a2" comes along as a member of the group.
    SelectInSource({"b", "a1"});
    utils_->CopyEi();
    hs::SetFrontDocument(target_->GetDocument());
    utils_->SetMerging(false);

    utils_->PasteEi();

    EXPECT_EQ(SentSources(), (std::vector<int>{200, 300})) << "two new EIs, ascending source EI";
    // A set is used because only which EIs were asked for matters, not how often or in what order.
    std::set<int> contentAsked;
    for (const SimRequest& request : server_.Journal().Requests())
        if (request.commandType == kGetSchemaAndContent)
            contentAsked.insert(request.IntParam(0));
    EXPECT_TRUE(contentAsked.count(200) && contentAsked.count(300)) << "each new EI's content copied from its source";

    // Source EI 200 becomes 600 and 300 becomes 610, so the frames are expected under the stored
    // ids 601 and 611. The third key collects the items that belong to no EI.
    std::map<int, int> framesPerStoredEi;
    std::set<int> boxIds;
    for (const KelPageItem& frame : TargetFrames(true)) {
        ++framesPerStoredEi[frame.GetStoredEiId()];
        boxIds.insert(frame.GetBoxId());
        EXPECT_FALSE(frame.IsEditLocked());
    }
    EXPECT_EQ(framesPerStoredEi[601], 2) << "the grouped frames of EI 200";
    EXPECT_EQ(framesPerStoredEi[611], 1) << "the frame of EI 300";
    EXPECT_EQ(framesPerStoredEi.size(), 3u) << "the plain frame of the group (and the group) in no EI";
    EXPECT_EQ(boxIds.count(0), 0u) << "every pasted frame has a box id";

    // Groups are left closed this time, so the list holds the two top-level items whose position
    // is compared.
    hs::UIDList pasted(target_->GetDataBase());
    for (const KelPageItem& item : TargetFrames(false))
        pasted.Append(item.GetUIDRef().GetUID());
    ASSERT_EQ(pasted.Length(), 2) << "the group and the frame";
    // The centre recorded for "b" and "a1" comes from a span of x 10 to 260 and y 10 to 380. The
    // rest of the group lies inside that span, so the pasted group and frame have the same centre.
    EXPECT_EQ(CentreOf(pasted), CopyCentre());
    EXPECT_TRUE(locks->CanLockPosition(pasted)) << "positions unlocked";

    EXPECT_FALSE(utils_->IsMerging());
    EXPECT_FALSE(utils_->IsDBObserverLocked());
}

TEST_F(EiCopyTest, PasteOnlyIntoASystemDocumentAndFlagsRestoredWhenItFails)
{
    SelectInSource({"b"});
    utils_->CopyEi();
    // With the document id 0, the target is refused even though the scrap holds a valid copy.
    KelDocument(target_->GetDocument()).SetDocumentId(0);
    hs::SetFrontDocument(target_->GetDocument());
    utils_->PasteEi();
    EXPECT_TRUE(TargetFrames(false).empty()) << "not a system document";

    KelDocument(target_->GetDocument()).SetDocumentId(9);
    // Merging is set to true and the observer lock to false before the paste, so the checks below
    // can tell former values given back from flags merely switched off.
    utils_->SetMerging(true);
    utils_->SetDBObserverLocked(false);
    // The paste command itself is made to fail, which puts the failure before any EI is created.
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kPasteCmdBoss);
    utils_->PasteEi();

    EXPECT_TRUE(TargetFrames(false).empty());
    // The journal covers both attempts, so neither the refused paste nor the failed one left an EI
    // without frames on the server.
    EXPECT_EQ(Requests(kCreateEi), 0);
    EXPECT_TRUE(utils_->IsMerging()) << "given back its former value";
    EXPECT_FALSE(utils_->IsDBObserverLocked());
}

} // namespace ei_copy_test
