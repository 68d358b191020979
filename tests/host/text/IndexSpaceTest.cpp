// The index space of a story with a table (a graphic cell, a text cell holding a nested table),
// an inline frame and a footnote: owned items in text order, cell threads, lengths; and deleting
// an anchor with everything it owns, undone exactly.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/Dump.h"
#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/layout/IHierarchy.h"
#include "host/tables/ITableCellLink.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/ITableUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IUIDData.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IFootnoteReference.h"
#include "host/text/IInlineUtils.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextUtils.h"
#include "host/text/commands/IInlineSettingsData.h"
#include "host/text/detail/StoryData.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// "abcdef" with a 2 x 2 table at 1 (cell 0,0 graphic; cell 0,1 "x<nested 1 x 1 table>y"), an
// inline frame and a footnote in the primary text.
class IndexSpaceTest : public ::testing::Test {
protected:
  // The order of construction fixes the positions the tests use. The table goes in at 1, so "d"
  // moves to 4 and the inline is put before it; then "e" is at 6 and the footnote is put before
  // it. The primary text ends up as "a", table, "bc", inline, "d", footnote, "ef".
  IndexSpaceTest() : text_(doc_), db_(doc_.GetDataBase()) {
    story_ = text_.AddStory("abcdef");
    table_ = text_.AddTable(story_, 1, 2, 2);
    cellFrame_ = text_.AddGraphicCell(table_, {0, 0}, {0, 0, 20, 20});
    text_.SetCellText(table_, {0, 1}, "xy");
    int32 cellStart = 0;
    InterfacePtr<ITableCellThreads>(UIDRef(db_, table_), IID_ITABLECELLTHREADS)->GetCellTextRange(GridID({0, 1}), &cellStart, nullptr);
    // The cell's text is "xy", so one past its start is between the two letters. The position is a
    // story index, not one counted from the cell.
    nested_ = text_.AddTable(story_, cellStart + 1, 1, 1);
    inline_ = text_.AddInline(story_, 4, {0, 0, 10, 10});
    footnote_ = text_.AddFootnote(story_, 6, "note");
    doc_.MarkSaved();
  }

  // Turns a row and column into the ID by which the cell threads are looked up. It asks the
  // fixture's outer table, so a copied or nested table has to be asked through its own model.
  int32 GridID(const GridAddress& cell) {
    return InterfacePtr<ITableModel>(UIDRef(db_, table_), IID_ITABLEMODEL)->GetGridID(cell);
  }
  InterfacePtr<ITextModel> Model() { return text_.Model(story_); }
  // Compares in UTF-16 units, in which every anchor in these texts takes one unit, so offsets in
  // an expected string match story indexes.
  std::u16string Units(int32 start, int32 length) { return Model()->GetText(start, length).GetUTF16(); }

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
  UID story_, table_, cellFrame_, nested_, inline_, footnote_;
};

TEST_F(IndexSpaceTest, OwnedItemsComeInTextOrderAndCellsResolveThroughTheTableModel) {
  InterfacePtr<ITextModel> model = Model();
  const int32 total = model->TotalLength();
  // The span includes the primary thread's terminator: nine units of text and anchors plus "\r"
  // make 10.
  const int32 primary = model->GetPrimaryStoryThreadSpan();
  // "a" table "bc" inline "d" footnote "ef" and the primary terminator.
  EXPECT_EQ(Units(0, primary), std::u16string(u"a\u0016bc\uFFFCd\u0004ef\r"));
  EXPECT_LT(primary, total) << "the owned threads follow the primary thread";
  EXPECT_EQ(model->GetStoryTextEnd(), total - 1);

  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  // The range runs past the primary thread into the owned ones; without that the nested table,
  // anchored in a cell's text, would be missed.
  const std::vector<ITextUtils::OwnedItemInfo> owned = utils->CollectOwnedItems(model, 0, total - 1);
  ASSERT_EQ(owned.size(), 4u);
  // The second table frame is the nested one. It comes last because its anchor is in a cell
  // thread, behind the whole primary thread.
  const std::vector<ClassID> classes = {kTableFrameBoss, kInlineBoss, kFootnoteReferenceBoss, kTableFrameBoss};
  for (std::size_t i = 0; i < owned.size(); ++i) {
    EXPECT_EQ(owned[i].itemClass, classes[i]) << i;
    if (i > 0) {
      EXPECT_GT(owned[i].position, owned[i - 1].position) << i;
    }
  }
  EXPECT_EQ(owned[1].uid, inline_);
  EXPECT_EQ(owned[2].uid, footnote_);
  EXPECT_EQ(model->GetUnit(owned[3].position), kTextChar_TableAnchor) << "the nested table sits in a cell's text";

  // The table through its frame (slot 3) to its model; the cell threads through 0x26C.
  InterfacePtr<ITableFrame> frame(UIDRef(db_, owned[0].uid), IID_ITABLEFRAME);
  // The owned item is the table's frame, while cells, rows and threads hang on the model, so each
  // table is reached by this step from frame to model.
  const UIDRef tableRef = frame->GetModelRef();
  EXPECT_EQ(tableRef.GetUID(), table_);
  InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
  InterfacePtr<ITableCellThreads> threads(tableRef, IID_ITABLECELLTHREADS);
  EXPECT_EQ(table->GetTotalRows(), 2);
  EXPECT_EQ(table->GetCells().size(), 4u);
  EXPECT_EQ(table->GetCellContentType({0, 0}), kGraphicCellContentBoss);
  EXPECT_EQ(table->GetGraphicCellFrame({0, 0}), cellFrame_);
  EXPECT_EQ(threads->GetCellThread(GridID({0, 0})), -1) << "a graphic cell has no text";
  InterfacePtr<ITableUtils> tableUtils(UtilsBoss::QueryUtils<ITableUtils>());
  EXPECT_TRUE(tableUtils->IsTableCellContent(UIDRef(db_, cellFrame_)));

  int32 start = 0, length = 0;
  ASSERT_TRUE(threads->GetCellTextRange(GridID({0, 1}), &start, &length));
  EXPECT_EQ(Units(start, length), std::u16string(u"x\u0016y\r")) << "a cell thread ends in the cell end";
  // "x" takes the first unit of the cell, so the nested table's anchor is one further on.
  EXPECT_EQ(start + 1, owned[3].position);
  UID owner = kInvalidUID;
  // Start and length are not needed here and are passed as null. The owner reported is the table's
  // frame, the same UID the anchor records, and not the model's UID.
  ASSERT_TRUE(model->GetThreadAt(start + 1, nullptr, nullptr, &owner));
  EXPECT_EQ(owner, owned[0].uid) << "the cell's thread is owned by its table";
  ASSERT_TRUE(threads->GetCellTextRange(GridID({1, 1}), &start, &length));
  // An empty text cell still has a thread, made up of its terminator alone.
  EXPECT_EQ(Units(start, length), std::u16string(u"\r"));
  InterfacePtr<ITableTextContainer> container(tableRef, IID_ITABLETEXTCONTAINER);
  InterfacePtr<ITextModel> containerModel(container->QueryTextModel());
  EXPECT_EQ(GetUID(containerModel), story_);

  // The inline: its frame is the first child; the anchor of the frame is found through it.
  InterfacePtr<IInlineUtils> inlines(UtilsBoss::QueryUtils<IInlineUtils>());
  // The owned item is the inline container. The visible frame is its child, and the lookups below
  // start from that child, as a caller with a selected page item would.
  const UID inlineFrame = layout::ChildrenOf(db_, inline_).at(0);
  UIDRef containerRef, anchorStory;
  int32 position = -1;
  EXPECT_TRUE(inlines->IsInline(UIDRef(db_, inlineFrame), &containerRef));
  EXPECT_EQ(containerRef.GetUID(), inline_);
  EXPECT_TRUE(inlines->GetAnchor(UIDRef(db_, inlineFrame), &anchorStory, &position));
  EXPECT_EQ(anchorStory.GetUID(), story_);
  EXPECT_EQ(position, 4);
}

TEST_F(IndexSpaceTest, DeletingTheFinalCharacterFailsAndDeletingAnAnchorIsUndoneExactly) {
  InterfacePtr<ITextModelCmds> cmds(UIDRef(db_, story_), IID_ITEXTMODELCMDS);
  const std::string before = ObjectsOf(*db_);
  const int32 total = Model()->TotalLength();
  // The last unit is the terminator of the last thread, which cannot be removed.
  InterfacePtr<ICommand> last(cmds->DeleteCmd(total - 1, 1));
  EXPECT_NE(CmdUtils::ProcessCommand(last), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  // Equal dumps show that the refused command left no partial change behind.
  EXPECT_EQ(ObjectsOf(*db_), before);

  // The table's anchor: the table, its cells' threads and the nested table go with it.
  InterfacePtr<ICommand> anchor(cmds->DeleteCmd(1, 1));
  // One anchor is deleted, but the cell threads lie elsewhere in the story and go too, and with
  // them the nested table anchored in one of them.
  ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);
  EXPECT_FALSE(db_->IsValidUID(table_));
  EXPECT_FALSE(db_->IsValidUID(nested_));
  InterfacePtr<ITextModel> model = Model();
  EXPECT_EQ(model->GetThreadCount(), 2) << "the primary thread and the footnote's";
  EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), std::u16string(u"abc\uFFFCd\u0004ef\rnote\r"));
  ASSERT_TRUE(fixture_.Undo(db_));
  // The dump covers the table, its cells and the nested table as well as the text, so all of them
  // must return as they were, UIDs included.
  EXPECT_EQ(ObjectsOf(*db_), before);
}

TEST_F(IndexSpaceTest, TheAnchorCommandMakesAPageItemAnInline) {
  const UID frame = doc_.AddFrame(doc_.GetSpreads().at(0), {0, 0, 30, 30});
  const std::string before = ObjectsOf(*db_);
  InterfacePtr<ICommand> anchor(CmdUtils::CreateCommand(kAnchorCmdBoss));
  InterfacePtr<IUIDData>(anchor, IID_IUIDDATA)->Set(UIDRef(db_, frame));
  // Start and end are equal, so the range is an insertion point: the anchor goes in before index 3
  // and no text is replaced.
  InterfacePtr<IRangeData>(anchor, IID_ISOURCERANGEDATA)->Set(3, 3);
  // The story to change is the command's item; the page item to anchor travels in the UID data.
  anchor->SetItemList(UIDList(UIDRef(db_, story_)));
  ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);
  EXPECT_EQ(Model()->GetUnit(3), kTextChar_ObjectReplacement);
  InterfacePtr<IInlineUtils> inlines(UtilsBoss::QueryUtils<IInlineUtils>());
  UIDRef container, anchorStory;
  int32 position = -1;
  ASSERT_TRUE(inlines->IsInline(UIDRef(db_, frame), &container));
  // The frame keeps its UID and gains a container of the inline class, which is the item the story
  // owns.
  EXPECT_EQ(db_->GetClass(container.GetUID()), kInlineBoss);
  EXPECT_TRUE(inlines->GetAnchor(UIDRef(db_, frame), &anchorStory, &position));
  EXPECT_EQ(anchorStory.GetUID(), story_);
  EXPECT_EQ(position, 3);
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(ObjectsOf(*db_), before);
}

// Copies the source range of the story to the destination range of the target with 0x21F.
ErrorCode CopyText(IDataBase* db, UID source, int32 start, int32 length, UID target, int32 at, int32 replaced = 0) {
  InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyTextCmdBoss));
  InterfacePtr<IUIDData>(copy, IID_IUIDDATA)->Set(UIDRef(db, source));
  // Range data take a start and an end, not a length, hence the sum. For start 4 and length 2 the
  // range is 4 to 6.
  InterfacePtr<IRangeData>(copy, IID_ISOURCERANGEDATA)->Set(start, start + length);
  // With replaced left at 0 the destination is an insertion point; a value of 1 overwrites one
  // unit.
  InterfacePtr<IRangeData>(copy, IID_IDESTRANGEDATA)->Set(at, at + replaced);
  copy->SetItemList(UIDList(UIDRef(db, target)));
  return CmdUtils::ProcessCommand(copy);
}

TEST_F(IndexSpaceTest, CopyTextCopiesTheItemsOfItsAnchorsAtEveryDepth) {
  const UID other = text_.AddStory("01");
  doc_.MarkSaved();
  const std::string before = ObjectsOf(*db_);
  const std::u16string source = Units(0, Model()->TotalLength());
  // Nine units take the whole primary text without its terminator and go in between "0" and "1".
  // The threads of the cells and the footnote are outside the range and must follow their anchors.
  ASSERT_EQ(CopyText(db_, story_, 0, 9, other, 1), kSuccess);
  EXPECT_EQ(Units(0, Model()->TotalLength()), source) << "the source stays as it was";

  InterfacePtr<ITextModel> model = text_.Model(other);
  EXPECT_EQ(model->GetText(0, model->GetPrimaryStoryThreadSpan()).GetUTF16(), std::u16string(u"0a\u0016bc\uFFFCd\u0004ef1\r"));
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  const std::vector<ITextUtils::OwnedItemInfo> owned = utils->CollectOwnedItems(model, 0, model->TotalLength() - 1);
  ASSERT_EQ(owned.size(), 4u);
  // One unit stands before the pasted text, so each primary anchor is one further on than in the
  // source: 1, 4 and 6 become 2, 5 and 7.
  EXPECT_EQ(owned[0].position, 2);
  EXPECT_EQ(owned[1].position, 5);
  EXPECT_EQ(owned[2].position, 7);
  for (const ITextUtils::OwnedItemInfo& item : owned) {
    EXPECT_TRUE(item.uid != table_ && item.uid != inline_ && item.uid != footnote_ && item.uid != nested_) << "copies, not the items";
  }

  // The table copy: a model of its own, linked to its frame and story, a new frame in the graphic
  // cell, the cell's text with the copied nested table.
  InterfacePtr<ITableFrame> frame(UIDRef(db_, owned[0].uid), IID_ITABLEFRAME);
  const UIDRef tableRef = frame->GetModelRef();
  ASSERT_NE(tableRef.GetUID(), table_);
  InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
  ASSERT_TRUE(table);
  // The copied model must point to the new story and the new frame; links still leading to the
  // source would tie two tables together.
  EXPECT_EQ(table->GetStoryUID(), other);
  EXPECT_EQ(table->GetTableFrameUID(), owned[0].uid);
  const UID cellFrame = table->GetGraphicCellFrame({0, 0});
  EXPECT_TRUE(cellFrame != cellFrame_ && db_->IsValidUID(cellFrame));
  // The cell link sits on the parent of the graphic cell's frame, so the test goes one step up
  // from the copied frame.
  InterfacePtr<ITableCellLink> link(UIDRef(db_, layout::ParentOf(db_, cellFrame)), IID_ITABLECELLLINK);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->GetTableModelRef(), tableRef) << "the copied cell links to the copied table";
  int32 start = 0, length = 0;
  InterfacePtr<ITableCellThreads> threads(tableRef, IID_ITABLECELLTHREADS);
  // The grid ID comes from the copied table itself, since the fixture's helper asks the source
  // table.
  ASSERT_TRUE(threads->GetCellTextRange(table->GetGridID({0, 1}), &start, &length));
  EXPECT_EQ(model->GetText(start, length).GetUTF16(), std::u16string(u"x\u0016y\r"));
  EXPECT_EQ(owned[3].position, start + 1);
  // The nested table is followed in the same way, from its frame to its model, to show that the
  // copy did not stop at the outer table's cells.
  InterfacePtr<ITableModel> nested(InterfacePtr<ITableFrame>(UIDRef(db_, owned[3].uid), IID_ITABLEFRAME)->GetModelRef(), IID_ITABLEMODEL);
  ASSERT_TRUE(nested);
  EXPECT_NE(GetUID(nested), nested_);
  EXPECT_EQ(nested->GetStoryUID(), other);
  EXPECT_TRUE(InterfacePtr<ITableCellThreads>(nested, IID_ITABLECELLTHREADS)->GetCellTextRange(nested->GetGridID({0, 0}), &start, &length));

  // The inline copy with a copy of its frame, anchored in the new story; the footnote's thread.
  InterfacePtr<IInlineUtils> inlines(UtilsBoss::QueryUtils<IInlineUtils>());
  // Both containers are opened to compare their frames: a new container around the old frame would
  // not be a copy.
  const UID inlineFrame = layout::ChildrenOf(db_, owned[1].uid).at(0);
  EXPECT_NE(inlineFrame, layout::ChildrenOf(db_, inline_).at(0));
  UIDRef anchorStory;
  int32 position = -1;
  EXPECT_TRUE(inlines->GetAnchor(UIDRef(db_, inlineFrame), &anchorStory, &position));
  EXPECT_EQ(anchorStory.GetUID(), other);
  EXPECT_EQ(position, 5);
  UID owner = kInvalidUID;
  const int32 note = model->GetThreadCount() - 1;
  // The story's last unit belongs to its last thread, which here is the footnote's. The owner
  // found by position must agree with the owner found by thread number below.
  ASSERT_TRUE(model->GetThreadAt(model->TotalLength() - 1, &start, &length, &owner));
  EXPECT_EQ(owner, owned[2].uid);
  EXPECT_EQ(model->GetText(start, length).GetUTF16(), std::u16string(u"note\r"));
  EXPECT_EQ(model->GetThreadOwner(note), owned[2].uid);

  // The copied text, tables, frames and threads all belong to one undo step.
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(ObjectsOf(*db_), before);
}

TEST_F(IndexSpaceTest, CopyTextWithinOneStoryCopiesWhatTheRangeHeldBefore) {
  // The inline and "d" copied over "a": the source range lies after the replaced one.
  ASSERT_EQ(CopyText(db_, story_, 4, 2, story_, 0, 1), kSuccess);
  InterfacePtr<ITextModel> model = Model();
  EXPECT_EQ(Units(0, model->GetPrimaryStoryThreadSpan()), std::u16string(u"\uFFFCd\u0016bc\uFFFCd\u0004ef\r"));
  const text::OwnedItem* copy = model->GetData().OwnedAt(0, kInlineBoss);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->uid, inline_);
  EXPECT_EQ(InterfacePtr<IAnchoredItem>(UIDRef(db_, copy->uid), IID_IANCHOREDITEM)->GetAnchorPosition(), 0);
  // Two units came in and one went out before the original inline, so its anchor moves from 4 to
  // 5.
  EXPECT_EQ(InterfacePtr<IAnchoredItem>(UIDRef(db_, inline_), IID_IANCHOREDITEM)->GetAnchorPosition(), 5);
}

TEST_F(IndexSpaceTest, TablesKnowTheirGeometryAndGraphicCellsTheFrameHoldingTheirTable) {
  InterfacePtr<ITableGeometry> geometry(UIDRef(db_, table_), IID_ITABLEGEOMETRY);
  ASSERT_TRUE(geometry);
  // Made with rows 60 high and columns 100 wide.
  EXPECT_EQ(geometry->GetTableBounds(), (PMRect{0, 0, 200, 120}));
  // Addresses give the row first, rectangles the left edge first. Row 1, column 1 therefore starts
  // at 100 across and 60 down.
  EXPECT_EQ(geometry->GetCellBounds({1, 1}), (PMRect{100, 60, 200, 120}));
  EXPECT_EQ(geometry->GetCellBounds({2, 0}), PMRect{}) << "an address outside the grid";
  // The merged area is row 1 across both columns. Asking for {1, 1}, which is now covered, gives
  // the bounds of the whole area, 0 to 200 wide.
  InterfacePtr<ITableCommands>(UIDRef(db_, table_), IID_ITABLECOMMANDS)->MergeCells({1, 0, 2, 2});
  EXPECT_EQ(geometry->GetCellBounds({1, 1}), (PMRect{0, 60, 200, 120})) << "a merged cell spans its area";
  // Geometry works without layout: until a frame shows the story, the holder is null and the
  // transform is the identity.
  EXPECT_TRUE(geometry->GetHolderFrame().IsNull()) << "the story has no frame yet";
  EXPECT_TRUE(geometry->GetTableTransform().IsIdentity());

  // From the graphic cell's frame: its parent, the link, and two steps up.
  const auto holderOf = [&](UID item) {
    InterfacePtr<IHierarchy> content(InterfacePtr<IHierarchy>(UIDRef(db_, item), IID_IHIERARCHY)->QueryParent());
    InterfacePtr<ITableCellLink> link(content, IID_ITABLECELLLINK);
    if (!link) return kInvalidUID;
    EXPECT_EQ(link->GetTableModelRef().GetUID(), table_);
    EXPECT_EQ(link->GetCellAddress(), (GridAddress{0, 0}));
    InterfacePtr<IHierarchy> tableFrame(link->GetTableFrameRef(), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> textFrame(tableFrame ? tableFrame->QueryParent() : nullptr);
    InterfacePtr<IHierarchy> holder(textFrame ? textFrame->QueryParent() : nullptr);
    return holder ? GetUID(holder) : kInvalidUID;
  };
  EXPECT_EQ(holderOf(cellFrame_), kInvalidUID);

  const UID spread = doc_.GetSpreads().at(0);
  const UID holder = text_.AddTextFrame(spread, {10, 20, 310, 220}, story_);
  // The same walk that ended early above now reaches the frame, so the links are looked up again
  // on every call.
  EXPECT_EQ(holderOf(cellFrame_), holder);
  EXPECT_EQ(geometry->GetHolderFrame().GetUID(), holder);
  const PMRect inner = layout::PathBounds(db_, holder);
  // The table is the first thing after one letter of text, and its origin is placed at the top
  // left corner of the holder's path bounds by a plain translation.
  EXPECT_EQ(geometry->GetTableTransform(), PMMatrix::Translation(inner.Left(), inner.Top()));
  InterfacePtr<ITableGeometry> nested(UIDRef(db_, nested_), IID_ITABLEGEOMETRY);
  EXPECT_EQ(nested->GetHolderFrame().GetUID(), holder) << "a nested table lies in the same frame";
  // A second frame of the thread does not take the table: the first frame shows all the text.
  text_.AddTextFrame(spread, {10, 300, 310, 400}, story_);
  // The holder stays the same after the second frame is added to the story.
  EXPECT_EQ(geometry->GetHolderFrame().GetUID(), holder);

  // The sizes a table is made with; sizes that are not positive are refused.
  InterfacePtr<ITableUtils> utils(UtilsBoss::QueryUtils<ITableUtils>());
  const UID small = utils->InsertTable(Model(), 0, 1, 3, 0, 0, 12.5, 40.0, kTextCellContentBoss, 1);
  // One row of 12.5 and three columns of 40 give a table 120 wide and 12.5 high.
  EXPECT_EQ(InterfacePtr<ITableGeometry>(UIDRef(db_, small), IID_ITABLEGEOMETRY)->GetTableBounds(), (PMRect{0, 0, 120, 12.5}));
  // A row height of 0 is refused with kInvalidUID, and the error code is reset afterwards so it
  // does not outlast the test.
  EXPECT_EQ(utils->InsertTable(Model(), 0, 1, 1, 0, 0, 0.0, 40.0, kTextCellContentBoss, 1), kInvalidUID);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(IndexSpaceTest, TheInlineSetUpTakesItsSettingsAndChangesNothing) {
  const UID frame = layout::ChildrenOf(db_, inline_).at(0);
  const std::string before = ObjectsOf(*db_);
  // The journal is emptied so that the exact list compared below holds the entries of this command
  // alone.
  fixture_.Host().GetJournal().Clear();
  InterfacePtr<ICommand> setup(CmdUtils::CreateCommand(kInlineSetupCmdBoss));
  InterfacePtr<IInlineSettingsData> settings(setup, IID_IINLINESETTINGSDATA);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetFirst(), 0);
  EXPECT_TRUE(settings->GetText().IsEmpty());
  settings->Set(0, 0, PMString());
  // This command keeps an integer under the IID_IBOOLDATA2 identifier, so it is fetched as
  // IIntData; the journal line below shows the value arriving unchanged.
  InterfacePtr<IIntData>(setup, IID_IBOOLDATA2)->Set(0x110100);
  setup->SetItemList(UIDList(UIDRef(db_, frame)));
  ASSERT_EQ(CmdUtils::ProcessCommand(setup), kSuccess);
  EXPECT_EQ(fixture_.Texts("text-command"), (std::vector<std::string>{"0x2D4 settings 0 0 \"\" int 0x110100"}));
  // The command reports its settings but must leave every object as it was.
  EXPECT_EQ(ObjectsOf(*db_), before);
}

TEST_F(IndexSpaceTest, FootnotesAreNumberedInTextOrderAndTheirMarkersFindThem) {
  // A second footnote before the first, its text beginning with its marker.
  const UID first = text_.AddFootnote(story_, 2, "earlier", true);
  // Joins the number shown at the reference and the one shown by the marker, so "2/2" means that
  // both agree and "/" that both are empty.
  const auto number = [&](UID note) {
    InterfacePtr<IFootnoteReference> reference(UIDRef(db_, note), IID_IFOOTNOTEREFERENCE);
    return reference->GetReferenceText().GetUTF8String() + "/" + reference->GetMarkerText().GetUTF8String();
  };
  // Numbers follow the text and not the order of creation: the newer footnote stands at 2, before
  // the older one, and so takes number 1.
  EXPECT_EQ(number(first), "1/1");
  EXPECT_EQ(number(footnote_), "2/2");

  // The marker inside the footnote's text: the thread at it names the footnote.
  InterfacePtr<ITextModel> model = Model();
  // The newer footnote's thread is the last one. Counting back from the end, there is its
  // terminator, then the 7 letters of "earlier" and the marker, which makes 8 units before the
  // terminator.
  const int32 marker = model->TotalLength() - 1 - 8;
  ASSERT_EQ(model->GetUnit(marker), kTextChar_FootnoteMarker);
  UID owner = kInvalidUID;
  ClassID ownerClass;
  ASSERT_TRUE(model->GetThreadAt(marker, nullptr, nullptr, &owner, &ownerClass));
  EXPECT_EQ(owner, first);
  EXPECT_EQ(ownerClass, kFootnoteReferenceBoss);

  // Deleting the first reference renumbers the other; a footnote no story records has none.
  InterfacePtr<ITextModelCmds> cmds(UIDRef(db_, story_), IID_ITEXTMODELCMDS);
  // The newer reference was inserted at 2 and nothing has moved it since.
  InterfacePtr<ICommand> remove(cmds->DeleteCmd(2, 1));
  ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
  EXPECT_EQ(number(footnote_), "1/1");
  // Created directly in the database without an anchor, so no story lists it and both of its texts
  // stay empty.
  const UID loose = layout::NewObject(db_, kFootnoteReferenceBoss);
  EXPECT_EQ(number(loose), "/");
}

}  // namespace
}  // namespace texttest
