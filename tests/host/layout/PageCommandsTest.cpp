// The page commands: new spread, move page, delete page and duplicate pages, each undone back to
// the exact document it started from.

#include "LayoutTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/journal/Faults.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ILayerList.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/layout/commands/IDuplicatePagesData.h"
#include "host/layout/commands/IMovePageData.h"
#include "host/layout/commands/INewSpreadCmdData.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <gtest/gtest.h>

#include <functional>

namespace layouttest {
namespace {

using Pages = std::vector<std::vector<UID>>;

// The document's spreads, each as its pages.
Pages SpreadPages(IDataBase* db) {
  // The page structure hangs on the root object of the database. The outer vector follows spread
  // order and the inner one page order, so comparing two results checks both at once.
  InterfacePtr<IPageStructure> structure(UIDRef(db, db->GetRootUID()), IID_IPAGESTRUCTURE);
  Pages pages;
  for (int32 i = 0; i < structure->GetSpreadCount(); ++i) pages.push_back(structure->GetPagesOfSpread(i));
  return pages;
}

// Gives the item's box in the coordinates of its spread. In these tests x counts from the left
// edge of the spread's first page, so with pages 612 wide the second page of a spread covers 612
// to 1224.
PMRect SpreadBounds(IDataBase* db, UID item) {
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  return geometry->GetBBox(InterfacePtr<ITransform>(UIDRef(db, item), IID_ITRANSFORM)->GetInnerToSpreadMatrix());
}

UID OwnerPage(IDataBase* db, UID item) {
  InterfacePtr<ILayoutUtils> utils(UtilsBoss::QueryUtils<ILayoutUtils>());
  return utils->GetPageUID(UIDRef(db, item));
}

// Runs the move as one command with the page as its only item and the target spread in the command
// data. The tests pass -2 as code to land after the spread's last page and 0 to land before its
// first. The error code is returned and not checked here, because one test expects the move to
// fail.
ErrorCode MovePage(IDataBase* db, UID page, UID spread, int32 code) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMovePageCmdBoss));
  command->SetItemList(UIDList(UIDRef(db, page)));
  InterfacePtr<IMovePageData>(command, IID_IMOVEPAGEDATA)->Set(UIDRef(db, spread), 1, 1, -1);
  InterfacePtr<IBoolData>(command, IID_IBOOLDATA)->Set(kFalse);
  InterfacePtr<IIntData>(command, IID_IINTDATA2)->Set(code);
  return CmdUtils::ProcessCommand(command);
}

// Each test starts from a new host and a new document, so the UIDs and the page layout that the
// tests count on are the same every time.
class PageCommands : public ::testing::Test {
protected:
  // Runs the operation, then checks that undo gives back the document as it was, and redo the
  // document as the operation left it.
  void ExpectExactUndo(IDataBase* db, const std::function<void()>& operation) {
    // The dumps are compared as text, so an object that is left over, lost or changed after undo
    // shows up even if the test never names it.
    const std::string before = ObjectsOf(*db);
    operation();
    const std::string after = ObjectsOf(*db);
    // This stops the check when the operation changed nothing. Undo takes back the newest step,
    // which would then be a step from before the operation, and the comparison below would
    // mislead.
    ASSERT_NE(after, before);
    // One undo has to restore everything, so an operation passed in must amount to a single undo
    // step, however many commands run inside it.
    ASSERT_TRUE(fixture_.Undo(db));
    EXPECT_EQ(ObjectsOf(*db), before);
    ASSERT_TRUE(fixture_.Redo(db));
    EXPECT_EQ(ObjectsOf(*db), after);
  }

  // Declared before the document, so the host and its plug-ins are up when the document is built
  // and are still there when it is destroyed.
  LayoutFixture fixture_;
  LayoutDocument doc_;
};

TEST_F(PageCommands, NewSpreadAddsOneSpreadWithOnePageAtTheEnd) {
  // An ASSERT that fails inside the lambda leaves the lambda only. The undo check that follows
  // still runs on whatever state the operation left.
  ExpectExactUndo(doc_.db, [&] {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewSpreadCmdBoss));
    InterfacePtr<INewSpreadCmdData>(command, IID_INEWSPREADCMDDATA)
        ->Set(doc_.builder.GetDocument(), 1, -1, 1, -1, 0, 0, 0, PMPoint{612, 792});
    InterfacePtr<IIntData>(command, IID_IINTDATA)->Set(-1);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    const Pages pages = SpreadPages(doc_.db);
    // The fixture has two spreads, so the new one makes three and sits at index 2. The command
    // also reports it as the single entry of its item list.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].size(), 1u);
    ASSERT_EQ(command->GetItemList()->Length(), 1);
    InterfacePtr<ISpreadList> spreads(doc_.builder.GetDocument(), IID_ISPREADLIST);
    EXPECT_EQ(command->GetItemList()->At(0), spreads->GetNthSpreadUID(2));
    InterfacePtr<ISpread> spread(command->GetItemList()->GetRef(0), IID_ISPREAD);
    EXPECT_NE(spread->GetSpreadLayerUID(doc_.builder.GetLayers().front(), kTrue), kInvalidUID) << "with its layers";
  });
}

TEST_F(PageCommands, MovePageToTheEndOfAnotherSpreadTakesItsItems) {
  ExpectExactUndo(doc_.db, [&] {
    const PMRect before = SpreadBounds(doc_.db, doc_.a);
    ASSERT_EQ(MovePage(doc_.db, doc_.page1, doc_.spread2, -2), kSuccess);
    // Page 1 was alone on spread 1, so moving it leaves that spread with no pages. One spread with
    // three pages remains.
    EXPECT_EQ(SpreadPages(doc_.db), (Pages{{doc_.page2, doc_.page3, doc_.page1}}));
    EXPECT_FALSE(doc_.db->IsValidUID(doc_.spread1)) << "the emptied spread is gone";
    EXPECT_EQ(OwnerPage(doc_.db, doc_.a), doc_.page1);
    EXPECT_EQ(OwnerPage(doc_.db, doc_.guide), doc_.page1);
    // Page 1 becomes the third page of the spread, behind two pages of 612, so its items move
    // right by 2 x 612 = 1224 in spread coordinates.
    EXPECT_EQ(SpreadBounds(doc_.db, doc_.a), (PMRect{before.left + 1224, before.top, before.right + 1224, before.bottom}));
    InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
    EXPECT_EQ(layers->GetLayerOfUID(UIDRef(doc_.db, doc_.guide)),
              doc_.builder.GetSpreadLayer(doc_.spread2, kInvalidUID, true))
        << "a guide stays in a guide part";
  });
}

TEST_F(PageCommands, MovePageToTheStartOfASpreadShiftsTheOthers) {
  // Spread 2 holds page 2 from x 0 to 612 and page 3 from 612 to 1224, so a frame from 700 to 800
  // lies on page 3.
  const UID onPage3 = doc_.builder.AddFrame(doc_.spread2, {700, 500, 800, 600});
  doc_.builder.MarkSaved();
  ExpectExactUndo(doc_.db, [&] {
    ASSERT_EQ(MovePage(doc_.db, doc_.page3, doc_.spread1, 0), kSuccess);
    EXPECT_EQ(SpreadPages(doc_.db), (Pages{{doc_.page3, doc_.page1}, {doc_.page2}}));
    EXPECT_EQ(OwnerPage(doc_.db, onPage3), doc_.page3);
    // Page 3 is now the first page of its spread, so the frame loses one page width: 700 - 612 =
    // 88 and 800 - 612 = 188. The vertical position stays.
    EXPECT_EQ(SpreadBounds(doc_.db, onPage3), (PMRect{88, 500, 188, 600}));
    EXPECT_EQ(OwnerPage(doc_.db, doc_.a), doc_.page1) << "page 1's items move with page 1";
    // Page 1 has been pushed to second place, so frame a gains one page width: 100 + 612 = 712.
    EXPECT_EQ(SpreadBounds(doc_.db, doc_.a), (PMRect{712, 100, 812, 200}));
    // The group has members on page 2 and on page 3. It is not split when page 3 leaves: the whole
    // group stays behind with page 2.
    EXPECT_EQ(OwnerPage(doc_.db, doc_.outer), doc_.page2) << "a group goes with the page under its centre";
  });
}

TEST_F(PageCommands, AMoveCanBeRefused) {
  // The fault makes the host fail this class of command. The document must then equal its earlier
  // dump, so no part of the move may remain.
  fixture_.Host()->GetFaults().FailCommandClass(kMovePageCmdBoss);
  const std::string before = ObjectsOf(*doc_.db);
  EXPECT_NE(MovePage(doc_.db, doc_.page1, doc_.spread2, -2), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(ObjectsOf(*doc_.db), before);
}

TEST_F(PageCommands, DeletePageTakesItsItemsAndKeepsTheLastPage) {
  ExpectExactUndo(doc_.db, [&] {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeletePageCmdBoss));
    command->SetItemList(UIDList(UIDRef(doc_.db, doc_.page2)));
    InterfacePtr<IBoolData>(command, IID_IBOOLDATA)->Set(kFalse);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(SpreadPages(doc_.db), (Pages{{doc_.page1}, {doc_.page3}}));
    // The inner group and its frames sit on page 3, yet they go as well, because they belong to
    // the outer group and that counts as an item of page 2. The pasteboard frame lies beside page
    // 2, belongs to no page and stays.
    for (UID gone : {doc_.page2, doc_.outer, doc_.b, doc_.inner, doc_.c, doc_.d}) EXPECT_FALSE(doc_.db->IsValidUID(gone));
    EXPECT_TRUE(doc_.db->IsValidUID(doc_.pasteboard));
  });

  // A separate document with a single page, since the fixture's document still has two pages after
  // the redo.
  DocBuilder single(DocumentSetup{612, 792, false, 1});
  InterfacePtr<ICommand> last(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  last->SetItemList(UIDList(UIDRef(single.GetDataBase(), single.GetPages().front())));
  EXPECT_NE(CmdUtils::ProcessCommand(last), kSuccess);
  // The message has to be read before the error code is reset.
  EXPECT_NE(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().find("at least one page"), std::string::npos);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(single.GetPages().size(), 1u);
}

TEST_F(PageCommands, DuplicatePagesFromAnotherDocumentCarryTheirData) {
  constexpr BlackBoxKey kKey{0xC1A01};
  // The source: a page with a page blob and a black-box block, an item with a block on "Notes".
  DocBuilder source(DocumentSetup{612, 792, false, 2});
  const UID notes = source.AddLayer("Notes");
  const UID sourcePage = source.GetPages()[1];
  const UID sourceSpread = source.GetSpreads()[1];
  source.SetBlackBox(sourcePage, kKey, doctest::Record({7}));
  InterfacePtr<doctest::IBlob>(UIDRef(source.GetDataBase(), sourcePage), doctest::kPageBlobIID)->SetData(doctest::Record({8}));
  const UID item = source.AddFrame(sourceSpread, {10, 20, 110, 120}, 2, notes);
  source.SetBlackBox(item, kKey, doctest::Record({9}));
  // The target gets a layer with the same name as the source's. The end of the test expects the
  // copied item on this layer, so layers are matched by name across the two documents.
  const UID target = doc_.builder.AddLayer("Notes");
  doc_.builder.MarkSaved();

  ExpectExactUndo(doc_.db, [&] {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDuplicatePagesCmdBoss));
    command->SetItemList(UIDList(UIDRef(source.GetDataBase(), sourcePage)));
    InterfacePtr<IDuplicatePagesData>(command, IID_IDUPLICATEPAGESDATA)->Set(doc_.builder.GetDocument(), 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    // Before processing, the item list named the source page in the source database. Afterwards it
    // names the new spread in the target database, which is why the database is checked too.
    const UIDList* spreads = command->GetItemList();
    ASSERT_EQ(spreads->Length(), 1);
    ASSERT_EQ(spreads->GetDataBase(), doc_.db);
    InterfacePtr<ISpread> spread(spreads->GetRef(0), IID_ISPREAD);
    ASSERT_EQ(spread->GetNumPages(), 1);
    const UID page = spread->GetNthPageUID(0);
    EXPECT_EQ(SpreadPages(doc_.db).back(), std::vector<UID>{page}) << "at the end of the target";
    EXPECT_EQ(InterfacePtr<doctest::IBlob>(UIDRef(doc_.db, page), doctest::kPageBlobIID)->GetData(), doctest::Record({8}));
    // The record was made from one value and measures 9 bytes. Only the length is compared here,
    // while the page blob above is compared by content.
    EXPECT_EQ(InterfacePtr<IBlackBoxData>(UIDRef(doc_.db, page), IID_IBLACKBOXDATA)->GetDataLength(kKey), 9);

    UIDList items(doc_.db);
    spread->GetItemsOnPage(0, &items, kFalse, kFalse, kTrue);
    ASSERT_EQ(items.Length(), 1);
    const UID copy = items.At(0);
    EXPECT_EQ(InterfacePtr<IBlackBoxData>(UIDRef(doc_.db, copy), IID_IBLACKBOXDATA)->GetDataLength(kKey), 9);
    // Source and copy are both the only page of their spread, so equal spread coordinates mean an
    // equal place on the page.
    EXPECT_EQ(SpreadBounds(doc_.db, copy), (PMRect{10, 20, 110, 120})) << "the same place on its page";
    EXPECT_EQ(InterfacePtr<IGeometry>(UIDRef(doc_.db, copy), IID_IGEOMETRY)->GetStrokeWeight(), 2);
    InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
    EXPECT_EQ(layers->GetLayerOfUID(UIDRef(doc_.db, copy)), spread->GetSpreadLayerUID(target, kFalse));
  });
  EXPECT_TRUE(source.GetDataBase()->IsValidUID(item)) << "the source keeps its page";
}

}  // namespace
}  // namespace layouttest
