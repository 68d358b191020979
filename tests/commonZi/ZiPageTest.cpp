/*
 * Checks ZiPage on built documents: numbering, geometry, item listing, page deletion, frame
 * placement, copying between two documents and PDF export. A copy fills four records (origin,
 * layer names, name indices, guide flags) that the paste reads back, so they have to travel
 * together and keep the order of the items. Export is judged from outside, by running a command
 * line tool on the written file and searching the log folder. The logger, the login data and the
 * global error code are shared by the whole process, so tests point them at their own folders or
 * reset them.
 */
#include "commonZi/ZiPage.h"

#include "FakeLoginData.h"
#include "common/ScopedTempFolder.h"
#include "common/VyLogger.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/HostConstants.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/commands/ICommand.h"
#include "host/export/ExportIDs.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/journal/Faults.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ILayerList.h"
#include "host/layout/IMargins.h"
#include "host/layout/ISectionList.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/ITransform.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/scrap/ScrapIDs.h"
#include "host/session/ISession.h"
#include "host/swatches/IItemVisibility.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "session/ZelLoginData.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Joins the contents of all files in the folder, so a test need not know how the logger names
// them. The order of the files is unspecified; search the result for a piece of text and do not
// compare it as a whole.
std::string PageLogText(const std::filesystem::path& folder)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += TestTemporaryHome::ReadFile(entry.path());
    return all;
}

TEST(ZiPage, NumbersFolioAndPageStringFollowTheSections)
{
    hs::TestHost host;
    hs::DocBuilder builder({612, 792, false, 3});
    const std::vector<hs::UID> pages = builder.GetPages();
    ASSERT_EQ(pages.size(), 3u);
    // The second page starts a section at 5 with the prefix A-, the third one at 4 in capital
    // roman numerals with the prefix B-. The first page stays in the default section.
    builder.SetSection(pages[1], 5, hs::ISectionList::kArabic, "A-");
    builder.SetSection(pages[2], 4, hs::ISectionList::kRomanUpper, "B-");

    // The logger is turned to this folder before the pages are asked, so that what they report can
    // be found afterwards.
    TestTemporaryHome logs;
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("page");

    struct Row
    {
        int number;
        int folio;
        std::wstring string;
    };
    // The number is the page's place in the document and ignores sections, while the string
    // carries prefix and numeral style. The folio is the number shown without its prefix: A-5
    // gives 5. The roman page B-IV gives 0, although its section starts at 4.
    const std::vector<Row> rows = {{1, 1, L"1"}, {2, 5, L"A-5"}, {3, 0, L"B-IV"}};
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZiPage page(hs::UIDRef(builder.GetDataBase(), pages[i]));
        EXPECT_EQ(page.GetDocumentUIDRef(), builder.GetDocument());
        EXPECT_EQ(page.GetPageNumber(), rows[i].number);
        EXPECT_EQ(page.GetFolioNumber(), rows[i].folio);
        EXPECT_EQ(page.GetPageString(), rows[i].string);
    }
    // Read before the empty page is asked below, so the error found here comes from one of the
    // three rows.
    const std::string log = PageLogText(logs.Path());
    EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;

    // A page without a reference answers zeros and an empty string; 0 is also distinct from the
    // three side values 1, 2 and 3.
    const ZiPage empty;
    EXPECT_EQ(empty.GetPageNumber(), 0);
    EXPECT_EQ(empty.GetFolioNumber(), 0);
    EXPECT_EQ(empty.GetPageString(), L"");
    EXPECT_EQ(empty.GetPageSide(), 0);
}

TEST(ZiPage, PageSideMapsTheHostPositions)
{
    hs::TestHost host;
    // The default document has no facing pages, and its page gives 1, which stands for neither
    // left nor right.
    hs::DocBuilder single;
    EXPECT_EQ(ZiPage(hs::UIDRef(single.GetDataBase(), single.GetPages().front())).GetPageSide(), 1);

    // With facing pages the document opens on a right page, so the first page gives 2 and the
    // second gives 3.
    hs::DocBuilder facing({612, 792, true, 2});
    const std::vector<hs::UID> pages = facing.GetPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(ZiPage(hs::UIDRef(facing.GetDataBase(), pages[0])).GetPageSide(), 2) << "odd page: right";
    EXPECT_EQ(ZiPage(hs::UIDRef(facing.GetDataBase(), pages[1])).GetPageSide(), 3) << "even page: left";
}

TEST(ZiPage, GeometryOfTheRightPageOfASpread)
{
    hs::TestHost host;
    hs::DocBuilder builder({600, 800, true, 1});
    const hs::UID spread = builder.AddSpread(2);
    const std::vector<hs::UID> pages = builder.GetPagesOf(spread);
    ASSERT_EQ(pages.size(), 2u);
    const ZiPage left(hs::UIDRef(builder.GetDataBase(), pages[0]));
    const ZiPage right(hs::UIDRef(builder.GetDataBase(), pages[1]));
    // Left, top, right and bottom differ from each other, so a mix-up of two sides would change
    // one of the results below.
    hs::InterfacePtr<hs::IMargins>(right.GetUIDRef(), hs::IID_IMARGINS)->SetMargins(10, 20, 30, 40);

    EXPECT_EQ(right.GetSpreadRef().GetUID(), spread);
    double width = 0, height = 0;
    right.GetSize(width, height);
    EXPECT_DOUBLE_EQ(width, 600);
    EXPECT_DOUBLE_EQ(height, 800);
    // The margins are taken off both sides: 600 - 10 - 30 = 560 wide and 800 - 20 - 40 = 740 high.
    right.GetMarginBoxSize(width, height);
    EXPECT_DOUBLE_EQ(width, 560);
    EXPECT_DOUBLE_EQ(height, 740);
    double l = 0, t = 0, w = 0, h = 0;
    // The page origin has to be the left top corner of these bounds. That links the two ways of
    // asking for the position of a page.
    right.GetSpreadBounds(l, t, w, h);
    const hs::PMPoint origin = right.GetPageOrigin();
    EXPECT_DOUBLE_EQ(origin.x, l);
    EXPECT_DOUBLE_EQ(origin.y, t);
    EXPECT_DOUBLE_EQ(right.GetPageOrigin().x - left.GetPageOrigin().x, 600) << "the right page follows the left one";
    // The margin origin is the page origin moved by the left and top margins, here (10, 20), and
    // is already in spread coordinates; the InSpread variant must agree with it.
    EXPECT_DOUBLE_EQ(right.GetMarginOrigin().x, origin.x + 10);
    EXPECT_DOUBLE_EQ(right.GetMarginOrigin().y, origin.y + 20);
    EXPECT_DOUBLE_EQ(right.GetMarginOriginInSpread().x, right.GetMarginOrigin().x);
    EXPECT_DOUBLE_EQ(right.GetMarginOriginInSpread().y, right.GetMarginOrigin().y);
    EXPECT_TRUE(ZiPage().GetSpreadRef().IsNull());
}

TEST(ZiPage, CollectPageItemsListsGroupsOnlyWhenAsked)
{
    hs::TestHost host;
    hs::DocBuilder builder;
    const hs::UID spread = builder.GetSpreads().front();
    const hs::UID a = builder.AddFrame(spread, {10, 10, 50, 50});
    const hs::UID b = builder.AddFrame(spread, {60, 10, 100, 50});
    // Grouped before the single frame is added, so the group comes first in stacking order and in
    // the expected lists.
    const hs::UID group = builder.AddGroup({a, b});
    const hs::UID single = builder.AddFrame(spread, {10, 60, 50, 100});
    const ZiPage page(hs::UIDRef(builder.GetDataBase(), builder.GetPages().front()));

    struct Row
    {
        bool expand;
        bool groups;
        std::vector<hs::UID> listed;
    };
    // The two flags work independently. Expansion brings in the members, the other flag the group
    // itself, and the group then stands before its members. With both off the group disappears
    // altogether, members included, and just the single frame is left.
    for (const Row& row : {Row{true, false, {a, b, single}}, Row{false, false, {single}},
                           Row{true, true, {group, a, b, single}}, Row{false, true, {group, single}}})
    {
        // A new list for each row keeps the rows independent of what an earlier call put in.
        hs::UIDList list(builder.GetDataBase());
        page.CollectPageItems(list, row.expand, false, row.groups, false);
        std::vector<hs::UID> listed;
        for (hs::int32 i = 0; i < list.Length(); ++i)
            listed.push_back(list[i]);
        EXPECT_EQ(listed, row.listed) << row.expand << row.groups;
    }
}

TEST(ZiPage, DeleteRemovesThePageButNotTheLastOne)
{
    hs::TestHost host;
    hs::DocBuilder builder({612, 792, false, 2});
    const std::vector<hs::UID> pages = builder.GetPages();
    ASSERT_EQ(pages.size(), 2u);
    // The second page goes first, which leaves pages[0] as the last page of the document. Its
    // deletion must then be refused, and the reference to it is still usable for asking.
    EXPECT_TRUE(ZiPage(hs::UIDRef(builder.GetDataBase(), pages[1])).Delete());
    EXPECT_EQ(builder.GetPages().size(), 1u);
    EXPECT_FALSE(ZiPage(hs::UIDRef(builder.GetDataBase(), pages[0])).Delete());
    EXPECT_FALSE(ZiPage().Delete());
}

// The item's path bounds in spread coordinates.
hs::PMRect SpreadBounds(hs::IDataBase* db, hs::UID item)
{
    hs::InterfacePtr<hs::IGeometry> geometry(hs::UIDRef(db, item), hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(hs::UIDRef(db, item), hs::IID_ITRANSFORM);
    // The path box is in the item's own coordinates, so it has to pass through the item's matrix
    // before it can be compared with a page position.
    return transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
}

// Compares the sides one by one, so a failure tells which edge is off.
void ExpectRect(const hs::PMRect& actual, const hs::PMRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.Left(), expected.Left());
    EXPECT_DOUBLE_EQ(actual.Top(), expected.Top());
    EXPECT_DOUBLE_EQ(actual.Right(), expected.Right());
    EXPECT_DOUBLE_EQ(actual.Bottom(), expected.Bottom());
}

TEST(ZiPage, FramesAreMadeAndPlacedFromTheMarginOrPageOrigin)
{
    hs::TestHost host;
    hs::DocBuilder builder({600, 800, true, 1});
    const hs::UID spread = builder.AddSpread(2);
    const hs::UID second = builder.AddLayer("Second");
    // Makes the second layer active, so that the parent check below can tell the first layer from
    // the active one.
    hs::InterfacePtr<hs::ILayerList>(builder.GetDocument(), hs::IID_ILAYERLIST)->SetActiveLayerUID(second);
    const ZiPage page(hs::UIDRef(builder.GetDataBase(), builder.GetPagesOf(spread)[1]));
    // Sets the margin origin apart from the page origin by (10, 20); with no margins both rounds
    // of the loop would expect the same place.
    hs::InterfacePtr<hs::IMargins>(page.GetUIDRef(), hs::IID_IMARGINS)->SetMargins(10, 20, 30, 40);

    for (const bool fromMargin : {true, false})
    {
        SCOPED_TRACE(fromMargin ? "from the margin" : "from the page");
        const hs::PMPoint origin = fromMargin ? page.GetMarginOrigin() : page.GetPageOrigin();
        // The first two numbers are an offset from the chosen origin, the next two a size: the
        // right edge is 5 + 100 = 105 and the bottom edge 6 + 50 = 56 from it.
        const ZiPageItem frame = page.CreateFrame(5, 6, 100, 50, fromMargin);
        ASSERT_TRUE(frame.IsValid());
        ExpectRect(SpreadBounds(builder.GetDataBase(), frame.GetUIDRef().GetUID()),
                   {origin.x + 5, origin.y + 6, origin.x + 105, origin.y + 56});
        EXPECT_EQ(hs::InterfacePtr<hs::IHierarchy>(frame.GetUIDRef(), hs::IID_IHIERARCHY)->GetParentUID(),
                  builder.GetSpreadLayer(spread, builder.GetLayers().front(), false))
            << "the normal part of the first layer, not the active one";

        const hs::UID item = builder.AddFrame(spread, {300, 300, 310, 320});
        // Placing moves and resizes. The frame starts 10 wide and 20 high at (300, 300) and ends
        // 20 wide and 30 high, so its right edge is at 7 + 20 = 27 and its bottom edge at 8 + 30 =
        // 38 from the origin.
        page.PlaceItem(7, 8, 20, 30, ZiPageItem(hs::UIDRef(builder.GetDataBase(), item)), fromMargin);
        ExpectRect(SpreadBounds(builder.GetDataBase(), item), {origin.x + 7, origin.y + 8, origin.x + 27, origin.y + 38});
    }
    EXPECT_FALSE(ZiPage().CreateFrame(0, 0, 10, 10, true).IsValid());
}

// Copies items of a page with layers Alpha and Beta into a document that has only Beta (and a
// first layer and an active layer "Paste").
class ZiPageScrapTest : public ::testing::Test
{
protected:
    // Gives the source one item for each case the paste has to handle: a layer the target lacks, a
    // layer both have, a guide part and a locked item. The frames stand side by side, so each
    // pasted item can be recognised by its position.
    ZiPageScrapTest()
    {
        alpha_ = source_.AddLayer("Alpha");
        beta_ = source_.AddLayer("Beta");
        const hs::UID spread = source_.GetSpreads().front();
        onAlpha_ = source_.AddFrame(spread, {100, 100, 150, 150}, 0, alpha_);
        onBeta_ = source_.AddFrame(spread, {200, 100, 250, 150}, 0, beta_);
        // The last argument puts the frame into the guide part of Beta, which is a spread layer
        // separate from the normal part but belongs to the same document layer.
        guide_ = source_.AddFrame(spread, {300, 100, 350, 150}, 0, beta_, true);
        locked_ = source_.AddFrame(spread, {400, 100, 450, 150}, 0, beta_);
        hs::InterfacePtr<hs::IItemLock>(hs::UIDRef(source_.GetDataBase(), locked_), hs::IID_IITEMLOCK)->SetLocked(hs::kTrue);
        hs::InterfacePtr<hs::IMargins>(SourcePage().GetUIDRef(), hs::IID_IMARGINS)->SetMargins(36, 36, 36, 36);

        targetBeta_ = target_.AddLayer("Beta");
        paste_ = target_.AddLayer("Paste");
        // The active layer is neither the first one nor Beta, so an item that falls back to it
        // cannot be mistaken for one that went to another layer.
        hs::InterfacePtr<hs::ILayerList>(target_.GetDocument(), hs::IID_ILAYERLIST)->SetActiveLayerUID(paste_);
        // The left and top margins differ from the source's 36 and from each other, so the shift
        // of a pasted item shows which origin was used on each axis.
        hs::InterfacePtr<hs::IMargins>(TargetPage().GetUIDRef(), hs::IID_IMARGINS)->SetMargins(50, 60, 36, 36);
    }

    ZiPage SourcePage() const { return ZiPage(hs::UIDRef(source_.GetDataBase(), source_.GetPages().front())); }
    ZiPage TargetPage() const { return ZiPage(hs::UIDRef(target_.GetDataBase(), target_.GetPages().front())); }

    // What a copy from the source page records for the paste.
    struct Copied
    {
        hs::PMPoint origin;
        // Each layer name is stored once. The two vectors below have one entry for each copied
        // item: a position in this list, and 1 for an item from a guide part or 0 otherwise.
        std::vector<std::wstring> names;
        std::vector<int> indices;
        std::vector<int> guides;
    };
    // Copies the source page's items to the scrap; the copy's records.
    Copied CopySourceItems(const std::vector<hs::UID>& uids) const
    {
        hs::UIDList items(source_.GetDataBase());
        for (const hs::UID item : uids)
            items.Append(item);
        Copied copied;
        // A fatal gtest assertion cannot be used in a function that returns a value. If the copy
        // fails, the test goes on with whatever records were filled.
        EXPECT_TRUE(SourcePage().CopyItemsToScrap(copied.origin, items, copied.names, copied.indices, copied.guides));
        return copied;
    }

    // The document layer and guide flag of the item's spread layer.
    std::pair<hs::UID, bool> LayerOf(const hs::UIDRef& item) const
    {
        // Normal and guide parts name the same document layer, so the layer UID alone would not
        // tell them apart; the flag completes the answer.
        hs::InterfacePtr<hs::ILayerUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayerUtils>());
        hs::InterfacePtr<hs::ISpreadLayer> layer(utils->QueryLayerOf(item));
        return {layer->GetDocLayerUID(), layer->IsGuideLayer() != hs::kFalse};
    }

    hs::TestHost host_;
    hs::DocBuilder source_;
    hs::DocBuilder target_;
    // A UID has meaning within its own database only: alpha_ and beta_ belong to the source,
    // targetBeta_ and paste_ to the target. The two Beta layers are matched by name, not by UID.
    hs::UID alpha_ = hs::kInvalidUID, beta_ = hs::kInvalidUID, targetBeta_ = hs::kInvalidUID, paste_ = hs::kInvalidUID;
    hs::UID onAlpha_ = hs::kInvalidUID, onBeta_ = hs::kInvalidUID, guide_ = hs::kInvalidUID, locked_ = hs::kInvalidUID;
};

TEST_F(ZiPageScrapTest, PastedItemsGoBackToTheLayerOfTheSameNameAtTheSamePlaceFromTheMargin)
{
    hs::UIDList items(source_.GetDataBase());
    for (const hs::UID item : {onAlpha_, onBeta_, guide_, locked_})
        items.Append(item);
    hs::PMPoint origin;
    std::vector<std::wstring> names;
    std::vector<int> indices;
    std::vector<int> guides;
    ASSERT_TRUE(SourcePage().CopyItemsToScrap(origin, items, names, indices, guides));
    EXPECT_DOUBLE_EQ(origin.x, 36);
    EXPECT_DOUBLE_EQ(origin.y, 36);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Beta", L"Alpha"})) << "named while the list is walked backwards";
    // Walking back from the locked item, Beta is met first and gets index 0, which the guide and
    // the second frame reuse. Alpha is met last and gets 1, so the first item has index 1.
    EXPECT_EQ(indices, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(guides, (std::vector<int>{0, 0, 1, 0}));

    hs::UIDList pasted(target_.GetDataBase());
    // The names, indices and flags go in unchanged, and the pasted list follows the order of the
    // copied one. That is why the entries can be checked by position.
    TargetPage().PasteItemsFromScrap(origin, pasted, names, indices, guides);
    ASSERT_EQ(pasted.Length(), 4);
    EXPECT_EQ(LayerOf(pasted.GetRef(0)), std::make_pair(paste_, false)) << "Alpha is missing: the active layer";
    EXPECT_EQ(LayerOf(pasted.GetRef(1)), std::make_pair(targetBeta_, false));
    EXPECT_EQ(LayerOf(pasted.GetRef(2)), std::make_pair(targetBeta_, true)) << "the guide part";
    EXPECT_EQ(LayerOf(pasted.GetRef(3)), std::make_pair(targetBeta_, false));
    EXPECT_TRUE(hs::InterfacePtr<hs::IItemLock>(pasted.GetRef(3), hs::IID_IITEMLOCK)->IsLocked()) << "locked again";
    // This item was not locked in the source, so the lock must come back for the item that had it
    // and not for its neighbours.
    EXPECT_FALSE(hs::InterfacePtr<hs::IItemLock>(pasted.GetRef(1), hs::IID_IITEMLOCK)->IsLocked());
    // The target's margin origin is (50, 60): everything moves by (14, 24).
    ExpectRect(SpreadBounds(target_.GetDataBase(), pasted[0]), {114, 124, 164, 174});
    ExpectRect(SpreadBounds(target_.GetDataBase(), pasted[3]), {414, 124, 464, 174});
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
}

// Undoing a paste takes every pasted item out of the spread's layers, the one moved into a guide
// part included; redoing it puts that item back into the guide part alone.
TEST_F(ZiPageScrapTest, UndoingAPasteLeavesNoLayerNamingAPastedItem)
{
    const Copied copied = CopySourceItems({onBeta_, guide_});
    hs::IDataBase* db = target_.GetDataBase();
    const hs::UID spread = target_.GetSpreads().front();
    // Takes a fresh picture of the spread: each spread layer with its children in order. Comparing
    // whole pictures also catches an item that is listed under two layers.
    const auto children = [&] {
        std::map<hs::UID, std::vector<hs::UID>> byLayer;
        const hs::InterfacePtr<hs::IHierarchy> spreadNode(hs::UIDRef(db, spread), hs::IID_IHIERARCHY);
        for (const hs::UID layer : spreadNode->GetChildren())
            byLayer[layer] = hs::InterfacePtr<hs::IHierarchy>(hs::UIDRef(db, layer), hs::IID_IHIERARCHY)->GetChildren();
        return byLayer;
    };
    const hs::InterfacePtr<hs::ICommandHistory> history(hs::Host::Get()->GetSession()->QueryCommandProcessor(),
                                                        hs::IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    const auto before = children();
    // Building the document may have left undo steps of its own; the count marks where to stop so
    // that these are not undone.
    const hs::int32 steps = history->GetUndoStepCount(db);

    hs::UIDList pasted(db);
    TargetPage().PasteItemsFromScrap(copied.origin, pasted, copied.names, copied.indices, copied.guides);
    ASSERT_EQ(pasted.Length(), 2);
    const hs::UID beta = target_.GetSpreadLayer(spread, targetBeta_);
    const hs::UID betaGuide = target_.GetSpreadLayer(spread, targetBeta_, true);
    // The expected state is the old one with each item added at the end of its part. Indexing the
    // map adds an empty list first if the guide part was not in the earlier picture.
    auto after = before;
    after[beta].push_back(pasted.At(0));
    after[betaGuide].push_back(pasted.At(1));
    EXPECT_EQ(children(), after);

    // The paste may be recorded as more than one step, so undo runs until the old count is
    // reached. The assertion ends the loop if an undo fails; otherwise the count might not fall
    // and the loop would not end.
    while (history->GetUndoStepCount(db) > steps)
        ASSERT_TRUE(history->Undo(db));
    EXPECT_EQ(children(), before);
    while (history->CanRedo(db))
        ASSERT_TRUE(history->Redo(db));
    EXPECT_EQ(children(), after);
}

TEST_F(ZiPageScrapTest, AnEmptyListCopiesNothing)
{
    hs::PMPoint origin;
    std::vector<std::wstring> names;
    std::vector<int> indices;
    std::vector<int> guides;
    // With nothing to copy the call returns false and leaves the name and index lists empty, so a
    // caller has to test the result before pasting.
    EXPECT_FALSE(SourcePage().CopyItemsToScrap(origin, hs::UIDList(source_.GetDataBase()), names, indices, guides));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(indices.empty());
}

TEST_F(ZiPageScrapTest, ARefusedPasteLeavesThePendingErrorOnlyWhenAskedToKeepIt)
{
    const Copied copied = CopySourceItems({onAlpha_});
    // The failure is set once, ahead of the loop, and has to hold for the paste in both rounds.
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kPasteCmdBoss);
    for (const bool keep : {false, true}) {
        hs::UIDList pasted(target_.GetDataBase());
        TargetPage().PasteItemsFromScrap(copied.origin, pasted, copied.names, copied.indices, copied.guides, keep);
        EXPECT_EQ(pasted.Length(), 0) << keep;
        // The pasted list is empty in both rounds, so the error code makes the difference: it is
        // cleared by the paste unless keep is true, and then it is left for the caller.
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode() != hs::kSuccess, keep);
        // The code is global, so it is reset here to keep one round from leaking into the next or
        // into code that runs after the test.
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    }
}

// Runs a shell command and returns what it printed, with the error stream mixed in so that a
// tool's complaint appears in the failure message. The exit status is not passed on, so callers
// have to check the text.
std::string RunTool(const std::string& command)
{
    // The deleter closes the pipe on the way out. A failed popen gives a null pointer, for which
    // the deleter is not called and the loop below does not start, so the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    char buffer[512];
    // One read takes at most 511 characters. A longer line arrives in pieces, which join up again
    // in the result.
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// A page with a shown and a hidden text frame, and the session preset "High Quality".
class ZiPageExportTest : public ::testing::Test
{
protected:
    ZiPageExportTest()
    {
        // The preset goes into the session's workspace and not into the document; the export looks
        // it up by the name given below.
        hs::InterfacePtr<hs::IPMUnknown> workspace(hs::GetExecutionContextSession()->QueryWorkspace());
        hs::InterfacePtr<hs::ICommand> add(hs::CmdUtils::CreateCommand(hs::kAddPDFPresetCmdBoss));
        hs::InterfacePtr<hs::IPDFPresetCmdData> data(add, hs::IID_IPDFPRESETCMDDATA);
        data->SetWorkspace(hs::GetUIDRef(workspace));
        data->SetIndex(-2);
        hs::InterfacePtr<hs::IPDFExportPrefs>(add, hs::IID_IPDFEXPORTPREFS)->SetName(hs::PMString("High Quality"));
        EXPECT_EQ(hs::CmdUtils::ProcessCommand(add), hs::kSuccess);

        hs::TextBuilder text(builder_);
        const hs::UID spread = builder_.GetSpreads().front();
        text.AddTextFrame(spread, {100, 100, 400, 200}, text.AddStory("Shown words"));
        // This frame is visible in the document. It is left out of an export only when a test puts
        // its UID on the list of items to hide.
        hidden_ = text.AddTextFrame(spread, {100, 300, 400, 400}, text.AddStory("Secret words"));

        // The fake is in the workspace before ZelLoginData attaches. The pointer is kept so that a
        // test can change the setting later; the fixture does not delete it.
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ZelLoginData::GetInstance().Attach();
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("export");
    }
    // The destructor body runs before the members are destroyed, so the singleton is detached
    // while the host and its workspace still exist.
    ~ZiPageExportTest() override { ZelLoginData::GetInstance().Detach(); }

    ZiPage Page() const { return ZiPage(hs::UIDRef(builder_.GetDataBase(), builder_.GetPages().front())); }
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    hs::TestHost host_;
    hs::DocBuilder builder_{{500, 700, false, 1}};
    hs::UID hidden_ = hs::kInvalidUID;
    FakeLoginData* login_ = nullptr;
    // Exported files and logs go to separate folders, because PageLogText reads everything it
    // finds and would take in a PDF as well.
    ScopedTempFolder folder_;
    TestTemporaryHome logs_;
};

TEST_F(ZiPageExportTest, APresetFoundIgnoringCaseWritesThePageWithoutItsHiddenItems)
{
    hs::UIDList hidden(builder_.GetDataBase());
    hidden.Append(hidden_);
    double width = 0, height = 0;
    const std::string file = Path("page.pdf");
    // The preset is stored as High Quality, so the lookup has to ignore case. Width and height are
    // outputs and receive the page size in points; the last argument becomes the title of the PDF.
    ASSERT_TRUE(Page().ExportPdf(hs::PMString(file).GetWString(), L"high QUALITY", width, height, &hidden, L"Page one"));
    EXPECT_DOUBLE_EQ(width, 500);
    EXPECT_DOUBLE_EQ(height, 700);
    // The page box of the file must match the returned size of 500 by 700, starting at zero.
    EXPECT_NE(RunTool("mutool pages '" + file + "'").find("<MediaBox l=\"0\" b=\"0\" r=\"500\" t=\"700\" />"),
              std::string::npos);
    const std::string info = RunTool("mutool show '" + file + "' trailer/Info");
    EXPECT_NE(info.find("/Title (Page one)"), std::string::npos) << info;
    EXPECT_NE(info.find("/HsOptA 0"), std::string::npos) << "no login flag: " << info;
    // Extracts the text that is really on the exported page. Finding the shown words first proves
    // that the extraction worked, so the missing word below means something.
    const std::string drawn = RunTool("mutool draw -F txt -o - '" + file + "'");
    EXPECT_NE(drawn.find("Shown words"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Secret"), std::string::npos) << drawn;
    // Items are hidden for the export alone. Afterwards the document has to be as it was, or the
    // frame would stay invisible to the user.
    EXPECT_FALSE(hs::InterfacePtr<hs::IItemVisibility>(hs::UIDRef(builder_.GetDataBase(), hidden_), hs::IID_IITEMVISIBILITY)
                     ->IsHidden())
        << "shown again";
}

TEST_F(ZiPageExportTest, TheLoginFlagSetsTheTwoOptionsAndAnEmptyHiddenListHidesNothing)
{
    // Set after the fixture attached the login data, so the export has to work with the value
    // current at the time of the call.
    login_->SetPdfPresetSetting(true);
    double width = 0, height = 0;
    const std::string file = Path("flag.pdf");
    // An empty list is passed, not a null pointer; it must hide nothing, so the second story is
    // expected in the text below.
    const hs::UIDList none(builder_.GetDataBase());
    ASSERT_TRUE(Page().ExportPdf(hs::PMString(file).GetWString(), L"High Quality", width, height, &none, L"Flagged"));
    const std::string info = RunTool("mutool show '" + file + "' trailer/Info");
    // With the flag on, HsOptA turns from 0 to 1 and HsOptB is 2. Both are read from the
    // information dictionary of the file.
    EXPECT_NE(info.find("/HsOptA 1"), std::string::npos) << info;
    EXPECT_NE(info.find("/HsOptB 2"), std::string::npos) << info;
    EXPECT_NE(RunTool("mutool draw -F txt -o - '" + file + "'").find("Secret words"), std::string::npos);
}

TEST_F(ZiPageExportTest, ANameDifferingInMoreThanCaseIsNotFoundAndLogged)
{
    double width = 0, height = 0;
    const std::string file = Path("missing.pdf");
    // The brackets are part of the name, so ignoring case does not help and no preset matches.
    // Null is passed here in place of a list of items to hide.
    EXPECT_FALSE(Page().ExportPdf(hs::PMString(file).GetWString(), L"[High Quality]", width, height, nullptr, L"x"));
    EXPECT_DOUBLE_EQ(width, 500) << "the size is set before the preset is looked up";
    EXPECT_DOUBLE_EQ(height, 700);
    // The lookup fails before anything is written, so no partial file is left for a caller to pick
    // up by mistake.
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::string log = PageLogText(logs_.Path());
    // The message is matched word for word, including the name that was asked for; rewording it in
    // the code means changing this check too.
    EXPECT_NE(log.find("Preset [High Quality] NO encontrado"), std::string::npos) << log;
    EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;
}

}  // namespace
