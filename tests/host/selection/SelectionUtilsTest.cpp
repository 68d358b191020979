// The selection half of the selection utilities and the text frames of a text selection.

#include "SelectionFixture.h"

#include "host/documents/DocumentManager.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/scrap/IScrapUtils.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ISelectionManager.h"
#include "host/selection/ITextTarget.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextUtils.h"

#include <gtest/gtest.h>

namespace selectiontest {
namespace {

// Reads the document's selection state directly, so the checks do not depend on the utilities
// under test or on the fake suites.
std::vector<UID> Selected(IDataBase* db) { return selection::GetState(db).items; }

// Selecting c must drop a and b, not add to them. The two refused calls, a UID that is not
// expected to exist and a story, must leave c selected.
TEST(SelectionUtils, SelectingOneFrameReplacesTheSelection) {
  SelectionFixture fixture;
  SelectionDocument doc;
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  SetLayoutSelection(Items(doc.db, {doc.a, doc.b}));

  ASSERT_EQ(utils->SelectPageItem(UIDRef(doc.db, doc.c)), kSuccess);
  EXPECT_EQ(Selected(doc.db), std::vector<UID>{doc.c});
  EXPECT_EQ(utils->SelectPageItem(UIDRef(doc.db, UID(9999))), kFailure);
  EXPECT_EQ(utils->SelectPageItem(UIDRef(doc.db, doc.story)), kFailure) << "a story is no page item";
  EXPECT_EQ(Selected(doc.db), std::vector<UID>{doc.c});
}

// The starting order c, a, b differs from the order of creation, so a rebuilt or sorted list would
// show. Removing a together with the text frame, which was not selected, leaves c, b: items
// outside the selection are ignored. Removing the last ones gives kind kNone, not an empty layout
// selection.
TEST(SelectionUtils, DeselectingItemsKeepsTheOthersInOrder) {
  SelectionFixture fixture;
  SelectionDocument doc;
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  SetLayoutSelection(Items(doc.db, {doc.c, doc.a, doc.b}));

  utils->DeselectPageItems(Items(doc.db, {doc.a, doc.textFrame}));
  EXPECT_EQ(Selected(doc.db), (std::vector<UID>{doc.c, doc.b}));
  utils->DeselectPageItems(Items(doc.db, {doc.b, doc.c}));
  EXPECT_EQ(selection::GetState(doc.db).kind, SelectionState::Kind::kNone);
}

// Building the second document makes it the front one, so the active selection is at first empty
// although the first document still has a selected. Bringing the first to the front makes that
// selection active again, without selecting anew.
TEST(SelectionUtils, TheActiveSelectionFollowsTheFrontDocument) {
  SelectionFixture fixture;
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  EXPECT_EQ(InterfacePtr<IPMUnknown>(utils->QueryActiveSelection()), nullptr) << "no document";

  SelectionDocument first;
  SetLayoutSelection(Items(first.db, {first.a}));
  SelectionDocument second;
  InterfacePtr<ISelectionManager> manager(static_cast<ISelectionManager*>(utils->QueryActiveSelection()));
  ASSERT_TRUE(manager);
  EXPECT_FALSE(manager->SelectionExists()) << "the second document has nothing selected";
  SetFrontDocument(first.builder.GetDocument());
  manager = InterfacePtr<ISelectionManager>(static_cast<ISelectionManager*>(utils->QueryActiveSelection()));
  EXPECT_TRUE(manager->SelectionExists());
  // Compares pointers, not contents: the utilities and the active context must give the very same
  // manager.
  InterfacePtr<ISelectionManager> context(static_cast<ISelectionManager*>(fixture.QueryContextSelection()));
  EXPECT_EQ(context.get(), manager.get()) << "the active context answers the same selection";
}

// The target is built after the copy and so becomes the active document that receives the paste.
// Its earlier selection of c must give way to the two new items, in the order the paste reports
// them. The source never had a selection, as copying took an explicit list, and must still have
// none.
TEST(SelectionUtils, APasteIntoTheActiveContextSelectsThePastedItems) {
  SelectionFixture fixture;
  SelectionDocument source;
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  ASSERT_EQ(utils->CopyToScrap(Items(source.db, {source.b, source.a})), kSuccess);
  SelectionDocument target;
  SetLayoutSelection(Items(target.db, {target.c}));

  UIDList pasted;
  ASSERT_EQ(utils->PasteIntoActiveContext(&pasted), kSuccess);
  ASSERT_EQ(pasted.Length(), 2);
  EXPECT_EQ(pasted.GetDataBase(), target.db);
  EXPECT_EQ(Selected(target.db), pasted.GetUIDs());
  EXPECT_EQ(Selected(source.db), std::vector<UID>{}) << "the source's selection is its own";
}

// A null target has to leave the list empty. A caret is enough to find a frame: position 2 lies in
// the text frame, which is the one showing the story.
TEST(TextUtils, CollectsTheFramesHoldingTheTextSelection) {
  SelectionFixture fixture;
  SelectionDocument doc;
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  UIDList frames;
  utils->CollectSelectionFrames(nullptr, &frames);
  EXPECT_TRUE(frames.IsEmpty());

  ASSERT_TRUE(SetTextSelection(UIDRef(doc.db, doc.story), 2, 2));
  InterfacePtr<IIntegratorTarget> integrator(selection::SelectionOf(doc.db), IID_IINTEGRATORTARGET);
  InterfacePtr<ITextTarget> target(integrator->GetTarget(IID_ITEXTTARGET).front().get(), IID_ITEXTTARGET);
  // The same list is passed again, and afterwards it must carry the document's database along with
  // the frame's UID.
  utils->CollectSelectionFrames(target, &frames);
  EXPECT_EQ(frames.GetDataBase(), doc.db);
  EXPECT_EQ(frames.GetUIDs(), std::vector<UID>{doc.textFrame});
}

}  // namespace
}  // namespace selectiontest
