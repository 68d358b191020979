// The item selection suite on layout selections of a fixture document: through the abstract
// suite as the palettes call it, and the concrete suite where the stand-in has no concrete
// selection (nothing selected).

#include "SelectionSuiteFixture.h"
#include "TinyPng.h"

#include "commonZi/KelDocument.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/ZiPageItem.h"
#include "host/journal/Journal.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/ErrorUtils.h"
#include "host/base/IDFile.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILinkUtils.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/layout/utils/ILockUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/IIntegratorTarget.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <functional>
#include <memory>

namespace itemsuitetest
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// Offsets in a stored item record without kept texts: the selection-blocked flag, the marked value.
constexpr std::size_t kSelectionBlockedByte = 22;
// Tag writes through both offsets with at(), so a stored record shorter than 57 bytes throws there
// instead of being written past its end.
constexpr std::size_t kMarkedByte = 56;

// Shared ground for the suite tests. Tag prepares a frame's stored record, Select sets the layout
// selection, the suite is asked, and InfoOf reads the record back without going through the suite,
// so a wrong write cannot be hidden by an equally wrong read.
class ItemSuiteTest : public SelectionSuiteFixture
{
protected:
    ItemSuiteTest() { hs::SetFrontDocument(builder_.GetDocument()); }

    // The type decides some answers: the same two frames, the second one marked, count as a pair
    // with a marked item under type 3 and as neither under type 1.
    void SetDocType(std::int32_t type) { KelDocument(builder_.GetDocument()).SetDocType(type); }

    // Gives the frame a stored record with the tag and, through its bytes, the flags the system
    // itself never sets.
    void Tag(hs::UID frame, std::int32_t index, bool selectionBlocked = false, std::uint8_t marked = 0)
    {
        {
            // The inner block ends this record object before the raw bytes are read below, so that
            // no open record is left to write over the patched bytes later.
            VyZiItemData record{ZiPageItem(Ref(frame))};
            record.SetTagObjectType(6);
            // The id follows from the index, which lets a test tell the frames apart: index 3
            // gives type 6, id 103 and name "tag3", printed by Text as 6/103/3/tag3.
            record.SetTagObjectId(100 + index);
            record.SetTagIndex(index);
            record.SetTagName(L"tag" + std::to_wstring(index));
        }
        hs::InterfacePtr<hs::IBlackBoxData> data(Ref(frame), hs::IID_IBLACKBOXDATA);
        // The buffer takes the whole stored length because the record is written back whole; only
        // the two flag bytes differ afterwards and the tag set above is kept.
        Bytes bytes(static_cast<std::size_t>(data->GetDataLength(hs::BlackBoxKey(0xC1A01))));
        data->Read(hs::BlackBoxKey(0xC1A01), bytes.data(), static_cast<hs::int32>(bytes.size()));
        bytes.at(kSelectionBlockedByte) = selectionBlocked ? 1 : 0;
        bytes.at(kMarkedByte) = marked;
        builder_.SetBlackBox(frame, hs::BlackBoxKey(0xC1A01), bytes);
    }

    KelTagCajaInfo InfoOf(hs::UID frame)
    {
        const VyZiItemData record{ZiPageItem(Ref(frame))};
        KelTagCajaInfo info;
        info.SetObjectType(record.GetTagObjectType());
        info.SetObjectId(record.GetTagObjectId());
        info.SetTagIndex(record.GetTagIndex());
        info.SetTagName(record.GetTagName());
        return info;
    }

    // The concrete layout suite of the current layout selection.
    hs::InterfacePtr<IKelItemSuite> ConcreteItemSuite()
    {
        // The concrete suite is reached through the integrator of the database's selection, taking
        // the first target that offers the interface. With no target the result is a null pointer,
        // so a caller has to select something first and test what it gets.
        hs::InterfacePtr<hs::IIntegratorTarget> integrator(hs::selection::SelectionOf(DataBase()),
                                                           hs::IID_IINTEGRATORTARGET);
        auto suites = integrator->GetTarget(IKelItemSuite::kDefaultIID);
        return suites.empty() ? hs::InterfacePtr<IKelItemSuite>()
                              : hs::InterfacePtr<IKelItemSuite>(suites.front().get(), IKelItemSuite::kDefaultIID);
    }
};

// Puts type, id, index and name into one string, so that a single comparison covers the four
// fields and a failure shows them together.
std::string Text(const KelTagCajaInfo& info)
{
    // Each wide character is narrowed to one char, which is exact only for ASCII names such as
    // those used in these tests.
    const std::wstring wide = info.GetTagName();
    const std::string name(wide.begin(), wide.end());
    return std::to_string(info.GetObjectType()) + "/" + std::to_string(info.GetObjectId()) + "/" +
           std::to_string(info.GetTagIndex()) + "/" + name;
}

TEST_F(ItemSuiteTest, NothingSelectedAnswersEmptyAndLeavesTheOutRecord)
{
    const hs::UID a = AddFrame();
    Tag(a, 3);
    // The frame is selected only to get hold of the concrete suite. The pointer is kept while the
    // selection is emptied below, and the questions then meet a concrete suite with nothing
    // selected.
    Select({a});
    const hs::InterfacePtr<IKelItemSuite> concrete = ConcreteItemSuite();
    ASSERT_TRUE(concrete);
    Select({});

    EXPECT_EQ(concrete->IsSelectionEmpty(), 1);
    EXPECT_FALSE(concrete->IsSingleFreeItem());
    EXPECT_FALSE(concrete->IsItemPairSelected());
    KelTagCajaInfo info;
    // A name set beforehand shows that the record is left as it came: a suite that reset it would
    // give 0/0/0/ without "kept".
    info.SetTagName(L"kept");
    concrete->GetSelectedItemInfo(info);
    EXPECT_EQ(Text(info), "0/0/0/kept");
    KelTagCajaInfo assigned;
    // With nothing selected the assignment answers 1, its refusal, and the frame selected earlier
    // keeps its record.
    EXPECT_EQ(concrete->AssignSelectedItem(assigned), 1);
    EXPECT_EQ(Text(InfoOf(a)), "6/103/3/tag3");
    // The abstract suite answers 0 here although nothing is selected, the opposite of the concrete
    // suite's 1. A 0 from it is therefore no proof that something is selected.
    EXPECT_EQ(ItemSuite()->IsSelectionEmpty(), 0) << "without a concrete suite the dispatch answers 0";
}

// One case: the document type, how many frames are selected and how their records are flagged,
// followed by the three expected answers.
struct SelectionRow {
    const char* name;
    std::int32_t docType;
    int frames;          // selected, from the first of three
    bool markSecond;     // the second frame's record is marked
    bool blockFirst;     // the first frame's record blocks selection
    bool pair;           // IsItemPairSelected
    bool marked;         // SelectionHasMarkedItem
    bool free;           // CheckSelectionFree from true
};

class ItemSelectionTest : public ItemSuiteTest, public ::testing::WithParamInterface<SelectionRow>
{
};

TEST_P(ItemSelectionTest, QuestionsOnTheSelectedFrames)
{
    const SelectionRow& row = GetParam();
    SetDocType(row.docType);
    const std::vector<hs::UID> frames = {AddFrame(10), AddFrame(110), AddFrame(210)};
    Tag(frames[0], 1, row.blockFirst);
    // The second frame's tag index stays 0 in every row, and 9 merely stands for a marked value
    // other than 0.
    Tag(frames[1], 0, false, row.markSecond ? 9 : 0);
    // The count must lie between 1 and 3, as the range is cut from a vector of three frames.
    // Frames beyond it exist in the document but are not selected.
    Select(std::vector<hs::UID>(frames.begin(), frames.begin() + row.frames));
    const hs::InterfacePtr<IKelItemSuite> suite = ItemSuite();

    EXPECT_EQ(suite->IsItemPairSelected() != 0, row.pair);
    EXPECT_EQ(suite->SelectionHasMarkedItem() != 0, row.marked);
    // The flag goes in and out: a blocked frame turns true into false, while a false passed in
    // stays false even in the rows whose frames are free. A caller can thus carry one flag through
    // several checks.
    bool free = true;
    suite->CheckSelectionFree(free);
    EXPECT_EQ(free, row.free);
    bool stillFalse = false;
    suite->CheckSelectionFree(stillFalse);
    EXPECT_FALSE(stillFalse);
    EXPECT_EQ(suite->IsSelectionEmpty(), 0);
    hs::UIDList items(DataBase());
    suite->GetSelectedItems(items);
    EXPECT_EQ(items.Length(), row.frames);
}

// The first two rows differ only in document type. In the last row the second frame is marked but
// not selected, so its mark must not be reported; the first is selected and blocks, so the flag
// falls to false.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemSelectionTest,
    ::testing::Values(SelectionRow{"PairInSystemDocument", 3, 2, true, false, true, true, true},
                      SelectionRow{"PairInOtherDocument", 1, 2, true, false, false, false, true},
                      SelectionRow{"ThreeInSystemDocument", 3, 3, false, true, false, false, false},
                      SelectionRow{"OneBlocked", 3, 1, true, true, false, false, false}),
    [](const ::testing::TestParamInfo<SelectionRow>& info) { return std::string(info.param.name); });

TEST_F(ItemSuiteTest, OneFrameIsReadAndAssignedTwoAreLeftAlone)
{
    const hs::UID a = AddFrame(10);
    const hs::UID b = AddFrame(110);
    Tag(a, 0);
    Tag(b, 4);
    KelTagCajaInfo tag;
    tag.SetObjectType(6);
    tag.SetObjectId(77);
    tag.SetTagIndex(5);
    tag.SetTagName(L"head");

    // With two frames selected each single-item operation must refuse: the read leaves the fresh
    // record at its defaults, assigning and unassigning answer 1, and neither the contents nor the
    // tag utilities are called.
    Select({a, b});
    EXPECT_FALSE(ItemSuite()->IsSingleFreeItem());
    KelTagCajaInfo read;
    ItemSuite()->GetSelectedItemInfo(read);
    EXPECT_EQ(Text(read), "0/0/0/");
    EXPECT_EQ(ItemSuite()->AssignSelectedItem(tag), 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 1) << "the failed sequence's result";
    EXPECT_EQ(Text(InfoOf(a)), "6/100/0/tag0");
    EXPECT_EQ(ItemSuite()->UnassignSelectedItem(), 1);
    EXPECT_TRUE(contents_->Calls().empty());
    EXPECT_TRUE(tagUtils_->Calls().empty());
    EXPECT_EQ(Text(InfoOf(b)), "6/104/4/tag4");

    // The refused assignment left 1 in the global error code. It is cleared here so that the 0
    // expected after the next assignment is that assignment's own result.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    Select({a});
    // The frame counts as free although its record holds type 6, id 100 and a name, since its tag
    // index is 0. Once index 5 is assigned, the same question answers false.
    EXPECT_TRUE(ItemSuite()->IsSingleFreeItem());
    EXPECT_EQ(ItemSuite()->AssignSelectedItem(tag), 0);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 0);
    EXPECT_EQ(Text(InfoOf(a)), "6/77/5/head");
    ItemSuite()->GetSelectedItemInfo(read);
    EXPECT_EQ(Text(read), "6/77/5/head");
    EXPECT_FALSE(ItemSuite()->IsSingleFreeItem()) << "tagged now";
}

TEST_F(ItemSuiteTest, SelectedStoriesComeLastFirstAndOnce)
{
    const hs::UID spread = builder_.GetSpreads().front();
    const hs::UID first = text_.AddTextFrame(spread, {10, 10, 100, 100});
    const hs::UID threaded = text_.StoryOf(first);
    // Passing the first frame's story makes this a second frame of the same story, which is what
    // puts a duplicate into the selection.
    const hs::UID second = text_.AddTextFrame(spread, {110, 10, 200, 100}, threaded);
    const hs::UID other = text_.AddTextFrame(spread, {210, 10, 300, 100});
    const hs::UID plain = AddFrame(310);

    // Walked from the end: second gives the shared story, plain has no story, other gives its own,
    // and first gives the shared story again, which is dropped. The result is the shared story,
    // then the other one.
    Select({first, other, plain, second});
    hs::UIDList stories(DataBase());
    // An entry put in beforehand shows that the list is replaced: the plain frame's UID must be
    // gone from the result.
    stories.Append(plain);
    ItemSuite()->GetSelectedStories(stories);
    EXPECT_EQ(stories.GetUIDs(), (std::vector<hs::UID>{threaded, text_.StoryOf(other)}));
}

TEST_F(ItemSuiteTest, UnassigningAnAnchoredTaggedLockedFrameClearsAndUnlocksIt)
{
    const hs::UID spread = builder_.GetSpreads().front();
    const hs::UID story = text_.StoryOf(text_.AddTextFrame(spread, {10, 10, 300, 300}));
    text_.Insert(story, 0, "anchored here");
    const hs::UID anchor = text_.AddInline(story, 3, {0, 0, 40, 40});
    // AddInline returns the anchor object; the frame that carries the tag is its first child. Both
    // have a record of their own, and the test follows the two separately.
    const hs::UID frame = hs::InterfacePtr<hs::IHierarchy>(Ref(anchor), hs::IID_IHIERARCHY)->GetChildUID(0);
    ZiPageItem item(Ref(frame));
    ASSERT_TRUE(item.IsAnchored());
    ASSERT_EQ(item.GetAnchorUID(), anchor);
    {
        VyZiItemData record(item);
        record.SetTagObjectType(6);
        record.SetTagObjectId(321);
        record.SetTagIndex(7);
        record.SetTagName(L"photo");
        record.SetPreviewName(L"preview.jpg");
        record.SetHasPreview(true);
        record.SetEiId(12);
        record.SetEiType(2);
        record.SetPreviewSnapshot("snap");
        // The anchor object gets the same EI values and also a tag index, so that the end of the
        // test can tell the EI fields that are cleared from the index that stays.
        VyZiItemData anchorRecord{ZiPageItem(Ref(anchor))};
        anchorRecord.SetEiId(12);
        anchorRecord.SetEiType(2);
        anchorRecord.SetPreviewSnapshot("snap");
        anchorRecord.SetTagIndex(7);
    }
    item.SetEditLocked(true);
    item.SetPositionLocked(true);
    const hs::InterfacePtr<hs::ILockUtils> locks(hs::UtilsBoss::QueryUtils<hs::ILockUtils>());
    ASSERT_TRUE(item.IsEditLocked());
    // Being able to unlock the position serves as the sign that it is locked; after unassigning,
    // the same question must answer false.
    ASSERT_TRUE(locks->CanUnlockPosition(hs::UIDList(Ref(frame))));

    const hs::UID other = AddFrame(200);
    // Another frame is selected while the anchored one is passed in, so a suite that worked on the
    // selection would leave the tagged record as it was.
    Select({other});
    EXPECT_EQ(ItemSuite()->UnassignItem(Ref(frame)), 0) << "the given frame, not the selected one";
    // Clearing the journal after the first call limits the adornment count below to the second
    // call.
    host_.GetJournal().Clear();
    Select({frame});
    // The frame is already cleared by now. Unassigning it again still succeeds and still notifies,
    // which accounts for the second, zero-valued entry in both call lists below.
    EXPECT_EQ(ItemSuite()->UnassignSelectedItem(), 0);

    const VyZiItemData record(item);
    EXPECT_EQ(record.GetTagObjectType(), 0);
    EXPECT_EQ(record.GetTagObjectId(), 0);
    EXPECT_EQ(record.GetTagIndex(), 0);
    EXPECT_EQ(record.GetTagName(), L"");
    EXPECT_EQ(record.GetPreviewName(), L"");
    EXPECT_FALSE(record.HasPreview());
    EXPECT_EQ(record.GetEiId(), 0);
    EXPECT_EQ(record.GetEiType(), 0);
    EXPECT_EQ(record.GetPreviewSnapshot(), "");
    const VyZiItemData anchorRecord{ZiPageItem(Ref(anchor))};
    EXPECT_EQ(anchorRecord.GetEiId(), 0);
    EXPECT_EQ(anchorRecord.GetEiType(), 0);
    EXPECT_EQ(anchorRecord.GetPreviewSnapshot(), "");
    EXPECT_EQ(anchorRecord.GetTagIndex(), 7) << "only the EI fields of the anchor object";

    using Calls = std::vector<std::vector<std::string>>;
    // The first entry carries 321 and preview.jpg although the record ends up empty, so the old
    // values must be taken before the record is cleared. Clearing first would send zeros both
    // times.
    EXPECT_EQ(CallsOf(*contents_, "QueueContentFileState2"),
              (Calls{{"6", "321", "preview.jpg"}, {"0", "0", ""}}));
    EXPECT_EQ(CallsOf(*tagUtils_, "UpdateContent"), (Calls{{"6", "321", "7"}, {"0", "0", "0"}}));
    EXPECT_FALSE(item.IsEditLocked());
    EXPECT_FALSE(locks->CanUnlockPosition(hs::UIDList(Ref(frame))));
    EXPECT_EQ(host_.GetJournal().Count("adornment"), 0u) << "added by the first call, not again";
    const hs::InterfacePtr<hs::IPageItemAdornmentList> adornments(Ref(frame), hs::IID_IPAGEITEMADORNMENTLIST);
    EXPECT_TRUE(adornments->HasAdornment(hs::ClassID(11445), 0x3FFF));
}

TEST_F(ItemSuiteTest, ReimportWithTheSwitchOnButNoPathDoesNothing)
{
    // The configuration file has to be written, and its folder made the home, before the suite is
    // asked to act on it.
    TestTemporaryHome::WriteFile(logs_.Path() / "ZelClient.cfg", "[IMPORT]\nreimportimages=true\nreimportpath=\n");
    logs_.UseAsHome();
    const hs::UID a = AddFrame();
    Select({a});
    host_.GetJournal().Clear();
    ItemSuite()->ApplyConfiguredObjectAction();
    EXPECT_EQ(host_.GetJournal().Count("command"), 0u);
    // An empty path counts as nothing to do: no command runs and no error line is logged either.
    EXPECT_EQ(CountErrorLines(), 0u);
}

TEST_F(ItemSuiteTest, TheOneSelectedFrameIsWrittenAsAGraphicNode)
{
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml = NewXmlDocument();
    XERCES_CPP_NAMESPACE::DOMElement* node = xml->getDocumentElement();
    KelXMLContent content(6, 4242, 0);
    const hs::UID a = AddFrame(10);
    const hs::UID b = AddFrame(110);

    Select({a, b});
    // Two selected frames are refused with 1, and the check after it makes sure that no half-built
    // child is left under the node.
    EXPECT_EQ(ItemSuite()->PlaceContentInSelectedItem(xml.get(), node, 5, &content), 1);
    EXPECT_EQ(node->getFirstElementChild(), nullptr);
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);

    Select({b});
    EXPECT_EQ(ItemSuite()->PlaceContentInSelectedItem(xml.get(), node, 5, &content), 0);
    ASSERT_NE(node->getFirstElementChild(), nullptr);
    EXPECT_EQ(std::u16string(node->getFirstElementChild()->getTagName()), u"GRAPHIC");
    const VyZiItemData record{ZiPageItem(Ref(b))};
    EXPECT_EQ(record.GetTagObjectType(), 6) << "the content's type and id go into the frame's record";
    EXPECT_EQ(record.GetTagObjectId(), 4242);
    // The same single frame is still selected, so it is the null content alone that brings the
    // refusal.
    EXPECT_EQ(ItemSuite()->PlaceContentInSelectedItem(xml.get(), node, 5, nullptr), 1);
}

class ReimportTest : public ItemSuiteTest, public ::testing::WithParamInterface<bool>
{
};

// With the switch on and a path set the selected frames' links update, last selected first. The
// configuration is a process singleton: each case needs its own process, as CTest runs them.
TEST_P(ReimportTest, TheSelectedFramesLinksUpdateOnlyWhenConfigured)
{
    const bool configured = GetParam();
    // The path is set in both cases, so the switch is the only difference between them.
    TestTemporaryHome::WriteFile(logs_.Path() / "ZelClient.cfg",
                                 std::string("[IMPORT]\nreimportimages=") + (configured ? "true" : "false") +
                                     "\nreimportpath=/srv/images\n");
    logs_.UseAsHome();
    const std::filesystem::path image = logs_.Path() / "red.png";
    std::ofstream(image, std::ios::binary)
        .write(reinterpret_cast<const char*>(kTinyPng.data()), static_cast<std::streamsize>(kTinyPng.size()));
    const std::vector<hs::UID> frames = {AddFrame(10), AddFrame(110), AddFrame(210)};
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    std::vector<std::string> expected;
    // The middle frame gets no file and so has no link to update, yet it is selected below with
    // the others; it must be passed over without a command.
    for (hs::UID frame : {frames[0], frames[2]}) {
        ASSERT_NE(builder_.AddPlacedFile(frame, hs::IDFile(image)), hs::kInvalidUID);
        // Inserting at the front turns the order round: with link 40 on the first frame and 41 on
        // the third, the list becomes [41], [40].
        expected.insert(expected.begin(), "[" + std::to_string(links->GetLink(Ref(frame))) + "]");
    }
    Select(frames);
    host_.GetJournal().Clear();

    ItemSuite()->ApplyConfiguredObjectAction();
    std::vector<std::string> updated;
    // The text between " items " and " depth" is cut out of each line that begins a command; the 7
    // is the length of " items ". A line such as "begin X items [41] depth 1" yields [41]. Every
    // command begun counts, so an additional one would fail the comparison too.
    for (const std::string& line : host_.GetJournal().Texts("command")) {
        if (line.rfind("begin ", 0) == 0)
            updated.push_back(line.substr(line.find(" items ") + 7, line.find(" depth") - line.find(" items ") - 7));
    }
    EXPECT_EQ(updated, configured ? expected : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Switch, ReimportTest, ::testing::Bool());

} // namespace
} // namespace itemsuitetest
