// The frame helpers of editorial items on stand-in documents: the common EI and first page of a
// set of frames, expanding a selection with its threads and anchored frames, assigning frames,
// check-out and editability, default names, and the selection's suites.

#include "commonZi/ContentManager/ZelEiFrameUtils.h"

#include "FakeModelUtils.h"
#include "../KelTestBlobs.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ZiPage.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/GridAddress.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// BuildStory gives this one box to the frames it makes. The tests tell them apart by name and UID,
// so their shared position plays no part.
const hs::PMRect kEiFrameBox{0, 0, 50, 50};

// Four pages; a section from the second page numbers it 5 with the prefix "A-". Frames are named;
// a text story S shows in the thread T1, T2, T3 and anchors an inline frame F1 and a 1 x 2 table
// whose graphic cell holds G and whose text cell anchors the inline frame FC.
class EiFramesTest : public ::testing::Test
{
protected:
    EiFramesTest() : builder_({612, 792, false, 4}), text_(builder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        document_ = KelDocument(builder_.GetDocument());
        // Index 1 is the second page, so that page reads "A-5", the string the first-page test
        // expects. The page at index 0 lies ahead of the section.
        builder_.SetSection(builder_.GetPages()[1], 5, hs::ISectionList::kArabic, "A-");
    }

    hs::IDataBase* Db() const { return builder_.GetDataBase(); }
    // at() throws for a name that was not added, so a misspelt name fails the test at once instead
    // of turning into a null reference.
    hs::UIDRef Ref(const std::string& name) const { return hs::UIDRef(Db(), uid_.at(name)); }
    KelPageItem Item(const std::string& name) const { return KelPageItem(Ref(name)); }
    KelPage Page(int index) const { return KelPage(hs::UIDRef(Db(), builder_.GetPages()[index])); }

    // A frame on the page (index), or on the pasteboard for -1, with EI id and type stored.
    void AddFrame(const std::string& name, int page, int eiId = 0, int eiType = 0)
    {
        // The negative x values put the frame beside the first spread's pages, so a page lookup
        // for it has to come back empty.
        if (page < 0)
            uid_[name] = builder_.AddFrame(builder_.GetSpreads().front(), {-400, 10, -350, 60});
        else
            uid_[name] = Page(page).CreateFrame(10, 10, 50, 50, false).GetUIDRef().GetUID();
        // Both fields are written even when they are 0, so a frame added without an EI holds an
        // explicit id 0 and type 0.
        KelPageItem item = Item(name);
        item.SetEiId(eiId);
        item.SetEiType(eiType);
    }

    void BuildStory()
    {
        const hs::UID spread = builder_.GetSpreads().front();
        uid_["S"] = text_.AddStory("Story text with a table: ");
        for (const char* name : {"T1", "T2", "T3"})
            uid_[name] = text_.AddTextFrame(spread, kEiFrameBox, uid_["S"]);
        // AddInline answers the anchoring item, so the map stores the frame below it; EI fields
        // and expansion results are about that frame.
        uid_["F1"] = FrameOfInline(text_.AddInline(uid_["S"], 1, kEiFrameBox));
        // Position 24 is counted after the inline at 1 went in. The table thus stays behind F1 in
        // the text, in line with the expansion test, which expects F1 ahead of FC.
        const hs::UID table = text_.AddTable(uid_["S"], 24, 1, 2);
        uid_["G"] = text_.AddGraphicCell(table, {0, 0}, kEiFrameBox);
        // The second cell takes text, so its inline needs a text position. CellStart looks it up
        // at this point because the cell's text lies in the same story, and earlier insertions
        // would have shifted it.
        uid_["FC"] = FrameOfInline(text_.AddInline(uid_["S"], CellStart(table, {0, 1}), kEiFrameBox));
        // X belongs to no story. It serves as the frame an output list already holds and as a
        // selected frame that expands to itself.
        uid_["X"] = builder_.AddFrame(spread, kEiFrameBox);
    }

    // Order and repeats of the names are kept, which the tests of reversed and repeated selections
    // rely on.
    std::vector<KelPageItem> Items(const std::vector<std::string>& names) const
    {
        std::vector<KelPageItem> items;
        for (const std::string& name : names)
            items.push_back(Item(name));
        return items;
    }
    hs::UIDList List(const std::vector<std::string>& names) const
    {
        hs::UIDList list(Db());
        for (const std::string& name : names)
            list.Append(uid_.at(name));
        return list;
    }
    // Looks each item up by UID in the name map. A frame that no test named comes out as "?", so
    // an unexpected item shows in the failure message and keeps its place in the list.
    std::vector<std::string> Names(const std::vector<KelPageItem>& items) const
    {
        std::vector<std::string> names;
        for (const KelPageItem& item : items)
        {
            std::string found = "?";
            for (const auto& [name, uid] : uid_)
                if (uid == item.GetUIDRef().GetUID())
                    found = name;
            names.push_back(found);
        }
        return names;
    }

    hs::UID FrameOfInline(hs::UID inlineItem) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(hs::UIDRef(Db(), inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
    }
    // The grid address is first turned into the model's grid id, which the cell threads need to
    // find the cell's text range. The end is not wanted, hence the null pointer; start stays -1 if
    // the call writes nothing.
    hs::int32 CellStart(hs::UID table, const hs::GridAddress& cell) const
    {
        const hs::UIDRef ref(Db(), table);
        hs::int32 start = -1;
        hs::InterfacePtr<hs::ITableCellThreads>(ref, hs::IID_ITABLECELLTHREADS)
            ->GetCellTextRange(hs::InterfacePtr<hs::ITableModel>(ref, hs::IID_ITABLEMODEL)->GetGridID(cell), &start,
                               nullptr);
        return start;
    }

    // Members are built in this order and destroyed in reverse: the host has to stand before the
    // document builder, and text_ takes builder_ in its constructor. Moving text_ up would hand it
    // an unbuilt builder.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    KelDocument document_;
    std::map<std::string, hs::UID> uid_;
};

// --- The common EI of a list ----------------------------------------------------------------

struct EiCommonRow
{
    const char* name;
    std::vector<std::pair<int, int>> frames;  // (stored EI id, EI type)
    // The id the frames share, 0 when none of them has one, or -1 when two ids other than 0
    // differ.
    int answer;
    int type;  // expected out type; 99 = untouched
};

class CommonEiTest : public EiFramesTest, public ::testing::WithParamInterface<EiCommonRow>
{
};

TEST_P(CommonEiTest, AnswersTheSharedEiWithItsLastTypeOrAConflict)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i)
    {
        names.push_back("f" + std::to_string(i));
        AddFrame(names.back(), 0, GetParam().frames[i].first, GetParam().frames[i].second);
    }
    // 99 is a type no row stores, so an out parameter that was left alone can be told from one
    // that was set to 0.
    int stored = 99;
    EXPECT_EQ(GetCommonStoredEi(List(names), stored), GetParam().answer);
    EXPECT_EQ(stored, GetParam().type);
    int mapped = 99;
    EXPECT_EQ(GetCommonEi(List(names), mapped), GetParam().answer) << "no EI renumbered: mapped ids are stored ids";
    EXPECT_EQ(mapped, GetParam().type);
}

// In ZeroSevenSeven the frame with id 0 is passed over, both others agree on 7, and the type comes
// from the last of them, 4 and not 2. In SevenZeroNine 7 meets 9, so the answer is -1 and the type
// is set to 0. With ids of 0 only, or no frames, the answer is 0 and the type is not touched.
INSTANTIATE_TEST_SUITE_P(
    Lists, CommonEiTest,
    ::testing::Values(EiCommonRow{"ZeroSevenSeven", {{0, 3}, {7, 2}, {7, 4}}, 7, 4},
                      EiCommonRow{"SevenZeroNine", {{7, 2}, {0, 3}, {9, 4}}, -1, 0},
                      EiCommonRow{"AllZero", {{0, 3}, {0, 4}}, 0, 99}, EiCommonRow{"Empty", {}, 0, 99}),
    [](const ::testing::TestParamInfo<EiCommonRow>& info) { return std::string(info.param.name); });

TEST_F(EiFramesTest, CommonEiMapsTheStoredIdThroughTheDocument)
{
    // The second argument is the id that frames store for EI 40. A frame storing 7 therefore
    // answers 40 when mapped and 7 when read as stored. Other tests pass 0 here, and frames then
    // find the EI under its own id.
    document_.SetEiInfo(40, 7, 0, false, false);
    AddFrame("a", 0, 7, 2);
    int type = 0;
    EXPECT_EQ(GetCommonEi(List({"a"}), type), 40);
    EXPECT_EQ(GetCommonStoredEi(List({"a"}), type), 7);
}

// --- First page -----------------------------------------------------------------------------

TEST_F(EiFramesTest, FirstPageInfoTakesTheLowestPageAndTheFirstEi)
{
    Page(1).SetPageId(702);
    Page(3).SetPageId(704);
    AddFrame("on4", 3);
    AddFrame("on2", 1, 8);
    AddFrame("away", -1, 9);
    int pageId = -1, eiId = -1;
    std::wstring pageString = L"x";
    // The frame on the later page stands first in the list, so 702 shows that page order decides
    // and not list order. That frame has EI 0 and is passed over, which leaves 8 as the first EI.
    GetFirstPageInfo(List({"on4", "on2", "away"}), pageId, eiId, pageString);
    EXPECT_EQ(pageId, 702);
    EXPECT_EQ(eiId, 8);
    EXPECT_EQ(pageString, L"A-5");

    // The variables still hold 702, 8 and "A-5" from the call above, so this also checks that a
    // list without any page resets the page id and the string.
    GetFirstPageInfo(List({"away"}), pageId, eiId, pageString);
    EXPECT_EQ(pageId, 0);
    EXPECT_EQ(eiId, 9) << "a pasteboard frame gives its EI";
    EXPECT_EQ(pageString, L"");
}

// --- Expanding a selection ------------------------------------------------------------------

struct EiExpandRow
{
    const char* name;
    std::vector<std::string> input;
    // Only 1 adds the anchored frames; the rows expect 0 and 2 alike to list just the threads.
    int flag;
    std::vector<std::string> output;
};

class EiExpandTest : public EiFramesTest, public ::testing::WithParamInterface<EiExpandRow>
{
};

TEST_P(EiExpandTest, ListsThreadsInOrderWithTheStorysAnchoredFramesAfterItsFirstFrame)
{
    BuildStory();
    // The output starts with X in it, so a function that cleared the list or put its frames in
    // front would fail.
    std::vector<KelPageItem> output = Items({"X"});
    ExpandFrameList(Items(GetParam().input), output, GetParam().flag);
    std::vector<std::string> expected{"X"};
    expected.insert(expected.end(), GetParam().output.begin(), GetParam().output.end());
    EXPECT_EQ(Names(output), expected) << "appended to what the output held";
}

// T3 and T1 share a thread, which is listed once, from its first frame on, whatever the order of
// selection. In ReachedTwice F1 comes first as a selected frame and again behind T1 as an anchored
// one, and X is added although the output already holds it: repeats are dropped per thread, not
// per frame. G, the graphic cell's item, does not appear among the anchored frames.
INSTANTIATE_TEST_SUITE_P(
    Selections, EiExpandTest,
    ::testing::Values(EiExpandRow{"ThreadInReverse", {"T3", "T1"}, 0, {"T1", "T2", "T3"}},
                      EiExpandRow{"WithTableFrames", {"T3", "T1"}, 1, {"T1", "F1", "FC", "T2", "T3"}},
                      EiExpandRow{"FlagOtherThanOne", {"T2"}, 2, {"T1", "T2", "T3"}},
                      EiExpandRow{"ReachedTwice", {"F1", "X", "T2"}, 1, {"F1", "X", "T1", "F1", "FC", "T2", "T3"}}),
    [](const ::testing::TestParamInfo<EiExpandRow>& info) { return std::string(info.param.name); });

// --- Assigning ------------------------------------------------------------------------------

TEST_F(EiFramesTest, SetFramesEiStoresTheSameWhateverItsSecondArgument)
{
    AddFrame("a", 0, 3, 1);
    AddFrame("b", 1);
    for (const int unused : {0, 5, -1})
    {
        // The third argument is the type and the fourth the stored id. Frame "a" begins with other
        // values and "b" with none, so both overwriting and first setting are covered.
        SetFramesEi(List({"a", "b"}), unused, 2, 12);
        for (const char* name : {"a", "b"})
        {
            EXPECT_EQ(Item(name).GetStoredEiId(), 12) << name << " " << unused;
            EXPECT_EQ(Item(name).GetEiType(), 2) << name << " " << unused;
        }
        // Back to 0, so that the next round cannot pass on values left from this one.
        SetFramesEi(List({"a", "b"}), unused, 0, 0);
    }
}

// --- Check-out and editability --------------------------------------------------------------

struct EiCheckoutRow
{
    const char* name;
    int eiType;
    int storedEi;  // EI 5 is recorded with the marks below; 6 is unknown to the document
    bool content;
    bool layout;
    // Whether the layout mark is asked for as well as the content mark.
    bool withLayout;
    bool checkedOut;
};

class EiCheckoutTest : public EiFramesTest, public ::testing::WithParamInterface<EiCheckoutRow>
{
};

TEST_P(EiCheckoutTest, FrameOfAnEi)
{
    const EiCheckoutRow& row = GetParam();
    BuildStory();
    // Only EI 5 gets a record. In the row storing 6 the marks belong to another EI and must not
    // help.
    document_.SetEiInfo(5, 0, 0, row.content, row.layout);
    AddFrame("plain", 0, row.storedEi, row.eiType);
    KelPageItem anchored = Item("F1");
    anchored.SetEiId(row.storedEi);
    anchored.SetEiType(row.eiType);
    // T2 is judged by the frames anchored in its story, so F1 and FC both carry the row's EI and
    // one expected value serves for F1 and T2.
    KelPageItem inCell = Item("FC");
    inCell.SetEiId(row.storedEi);
    inCell.SetEiType(row.eiType);

    EXPECT_EQ(IsFrameCheckedOut(Ref("plain"), row.withLayout), row.checkedOut);
    // Here the two questions part: in the LayoutMarkOnly row the frame is not checked out, yet it
    // may be modified because it is anchored nowhere.
    EXPECT_TRUE(CanModifyFrame(Ref("plain"), row.withLayout)) << "an unanchored graphic frame";
    EXPECT_EQ(CanModifyFrame(Ref("F1"), row.withLayout), row.checkedOut) << "an anchored frame";
    EXPECT_EQ(CanModifyFrame(Ref("T2"), row.withLayout), row.checkedOut) << "a text frame, by what its story holds";
    for (const char* name : {"plain", "F1", "T2", "G"})
        EXPECT_EQ(IsFrameContentEditable(Ref(name), row.withLayout), CanModifyFrame(Ref(name), row.withLayout)) << name;
}

// EI type 1 or a stored id of 0 counts as checked out without any mark. Otherwise the content mark
// is needed, and with withLayout the layout mark too: content alone passes without layout and
// fails with it. A layout mark alone does not do.
INSTANTIATE_TEST_SUITE_P(
    Marks, EiCheckoutTest,
    ::testing::Values(EiCheckoutRow{"PageEiType", 1, 5, false, false, true, true},
                      EiCheckoutRow{"NoStoredEi", 0, 0, false, false, true, true},
                      EiCheckoutRow{"ContentMark", 0, 5, true, false, false, true},
                      EiCheckoutRow{"ContentMarkWithLayout", 0, 5, true, false, true, false},
                      EiCheckoutRow{"BothMarksWithLayout", 0, 5, true, true, true, true},
                      EiCheckoutRow{"LayoutMarkOnly", 0, 5, false, true, false, false},
                      EiCheckoutRow{"UnknownEi", 0, 6, true, true, false, false}),
    [](const ::testing::TestParamInfo<EiCheckoutRow>& info) { return std::string(info.param.name); });

TEST_F(EiFramesTest, ATextFramesOwnEiAndItsGraphicCellsDoNotCount)
{
    BuildStory();
    // Without marks EI 5 is locked. T1 can still be modified while only T1 itself and the graphic
    // cell hold that EI; once FC in the text cell holds it, the answer turns.
    document_.SetEiInfo(5, 0, 0, false, false);
    Item("T1").SetEiId(5);
    Item("G").SetEiId(5);
    EXPECT_TRUE(CanModifyFrame(Ref("T1"), false));
    Item("FC").SetEiId(5);
    EXPECT_FALSE(CanModifyFrame(Ref("T1"), false)) << "a locked frame in a text cell";
}

// --- Default names --------------------------------------------------------------------------

TEST_F(EiFramesTest, DefaultNameCountsTheEisOfTheTypeOnThePage)
{
    EXPECT_EQ(MakeDefaultEiName(builder_.GetDocument(), L"Ad", 3, 71, L"A-5"), L"Ad_1_pA-5");
    // EIs 1 and 2 match both type 3 and page 71. EI 4 has another type and EI 5 is on page 72, so
    // two count and the next number is 3. With none recorded, the line above gets number 1.
    for (const auto& [ei, page, type] : {std::tuple{1, 71, 3}, {2, 71, 3}, {4, 71, 2}, {5, 72, 3}})
    {
        document_.SetEiInfo(ei, 0, page, false, false);
        document_.SetEiType(ei, type);
    }
    EXPECT_EQ(MakeDefaultEiName(builder_.GetDocument(), L"Ad", 3, 71, L"A-5"), L"Ad_3_pA-5");
    EXPECT_EQ(FormatEiName(L"Bild", 12, L"IV"), L"Bild_12_pIV");
}

}  // namespace
