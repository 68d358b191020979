// The host's own copies of page items into another document (the copy utility, the scrap, page
// duplication): the stories their text frames show arrive through the paste path, under the host
// hold, with copies of the tables and inlines anchored in them.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/IDuplicatePagesData.h"
#include "host/layout/ISpread.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/scrap/IScrapUtils.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

#include <functional>

#include <gtest/gtest.h>

namespace texttest {
namespace {

// How a case copies the source's text frame into the target; answers the copy (in the target).
using CopyIntoTarget = std::function<UID(DocBuilder& source, UID frame, DocBuilder& target)>;

// Each row pairs one way of copying a frame with the number of paste hook calls it has to cause.
// The test builds a story with a table and an inline in the source, calls the row's function, and
// makes the same checks on the frame whose UID comes back, so a new copy path needs only a
// function and a row. A function answers kInvalidUID when it has no single copy to offer, and the
// test stops there before it looks into the target.
struct InternalCopy {
  const char* name;
  CopyIntoTarget copy;
  // The paste hooks' calls: the scrap copies twice (to the scrap, then from it).
  std::size_t pastes;
};

// The copy runs inside a command on the target document, and the lambda hands the UID out through
// the captured variable. That variable starts as kInvalidUID, so a body that never reaches the
// assignment reads as a failed copy.
UID ByCopyUtility(DocBuilder& source, UID frame, DocBuilder& target) {
  UID copy = kInvalidUID;
  RunInsideCommand(ClassID{0x212}, UIDList(target.GetDocument()), [&] {
    InterfacePtr<IHostCopyUtils> utils(UtilsBoss::QueryUtils<IHostCopyUtils>());
    copy = utils->CopyObjectIntoDatabase(source.GetDataBase(), frame, target.GetDataBase());
  });
  return copy;
}

// The target is not passed on, since the paste goes to whichever context is active. The caller
// looks the UID up in the target's database, so the target has to be the active document when this
// runs.
UID ByScrap(DocBuilder& source, UID frame, DocBuilder&) {
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  UIDList pasted;
  // The order of the three conditions matters: the paste runs only after a successful copy, and
  // the list is measured only after the paste has filled it. One frame went to the scrap, so any
  // count but one is a failure.
  if (utils->CopyToScrap(UIDList(UIDRef(source.GetDataBase(), frame))) != kSuccess ||
      utils->PasteIntoActiveContext(&pasted) != kSuccess || pasted.Length() != 1)
    return kInvalidUID;
  return pasted.At(0);
}

// The frame is ignored here because the whole first page is duplicated, and the copy is recognised
// as the only item on the new page. A case that put a second item on the source page would get a
// length of 2, and so kInvalidUID.
UID ByPageDuplication(DocBuilder& source, UID, DocBuilder& target) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDuplicatePagesCmdBoss));
  command->SetItemList(UIDList(UIDRef(source.GetDataBase(), source.GetPages().front())));
  InterfacePtr<IDuplicatePagesData>(command, IID_IDUPLICATEPAGESDATA)->Set(target.GetDocument(), 0);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
  // The item list serves both ways: it went in holding the source page, and after processing its
  // first entry is queried for the spread that holds the duplicate.
  InterfacePtr<ISpread> spread(command->GetItemList()->GetRef(0), IID_ISPREAD);
  UIDList items(target.GetDataBase());
  spread->GetItemsOnPage(0, &items, kFalse, kFalse, kTrue);
  return items.Length() == 1 ? items.At(0) : kInvalidUID;
}

class InternalCopies : public ::testing::TestWithParam<InternalCopy> {
protected:
  // Members are built in this order and destroyed in reverse, so the fixture exists before both
  // documents and outlives them.
  TextFixture fixture_;
  DocBuilder source_;
  DocBuilder target_;
};

TEST_P(InternalCopies, PasteTheStoryUnderHostHoldWithNewTablesAndInlines) {
  TextBuilder text(source_);
  // The positions build on each other. The table's anchor goes in at 1, giving a, table, b, and
  // the inline then goes in at 3, behind the b. The checks on the copy look for its owned items at
  // the same 1 and 3.
  const UID story = text.AddStory("ab");
  const UID table = text.AddTable(story, 1, 1, 2);
  text.SetCellText(table, {0, 1}, "cell");
  const UID inlineItem = text.AddInline(story, 3, PMRect{0, 0, 10, 10});
  const UID frame = text.AddTextFrame(source_.GetSpreads().front(), PMRect{0, 0, 200, 100}, story);
  InterfacePtr<ITextModel> from(UIDRef(source_.GetDataBase(), story), IID_ITEXTMODEL);
  // TotalLength takes in the cell text as well as the main text, so the later comparison also
  // covers the table's thread.
  const std::string sourceText = from->GetText(0, from->TotalLength()).GetUTF8String();

  // Cleared directly before the copy, so that only the calls made by the copy are counted.
  Hooks().pasteHolds.clear();
  const UID copy = GetParam().copy(source_, frame, target_);
  ASSERT_NE(copy, kInvalidUID);
  // Checks the number of calls and the hold in one go: for the scrap the expected value is {true,
  // true}, so a missing call or one without the hold fails.
  EXPECT_EQ(Hooks().pasteHolds, std::vector<bool>(GetParam().pastes, true));

  IDataBase* db = target_.GetDataBase();
  TextBuilder targetText(target_);
  InterfacePtr<ITextModel> model(UIDRef(db, targetText.StoryOf(copy)), IID_ITEXTMODEL);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF8String(), sourceText);
  const text::OwnedItem* tableItem = model->GetData().OwnedAt(1);
  const text::OwnedItem* inlineCopy = model->GetData().OwnedAt(3);
  ASSERT_TRUE(tableItem && inlineCopy);
  EXPECT_TRUE(db->IsValidUID(inlineCopy->uid));
  EXPECT_EQ(db->GetClass(inlineCopy->uid), source_.GetDataBase()->GetClass(inlineItem));

  // The table frame shows a table model of the target, whose cell text is in the copied story.
  InterfacePtr<ITableFrame> tableFrame(UIDRef(db, tableItem->uid), IID_ITABLEFRAME);
  ASSERT_TRUE(tableFrame);
  const UIDRef modelRef = tableFrame->GetModelRef();
  // A copied frame that still referred to the source's table would show its model in the other
  // database here.
  EXPECT_EQ(modelRef.GetDataBase(), db);
  InterfacePtr<ITableModel> tableModel(modelRef, IID_ITABLEMODEL);
  ASSERT_TRUE(tableModel);
  EXPECT_EQ(tableModel->GetTotalCols(), 2);
  InterfacePtr<ITableCellThreads> threads(modelRef, IID_ITABLECELLTHREADS);
  int32 start = 0, length = 0;
  ASSERT_TRUE(threads->GetCellTextRange(tableModel->GetGridID({0, 1}), &start, &length));
  // The cell's range includes its closing return, so four letters give five units.
  EXPECT_EQ(model->GetText(start, length).GetUTF8String(), "cell\r");
}

// Googletest makes the test names from the rows' names, so these must be unique and without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Copies, InternalCopies,
                         ::testing::Values(InternalCopy{"CopyUtility", ByCopyUtility, 1}, InternalCopy{"Scrap", ByScrap, 2},
                                           InternalCopy{"PageDuplication", ByPageDuplication, 1}),
                         [](const ::testing::TestParamInfo<InternalCopy>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace texttest
