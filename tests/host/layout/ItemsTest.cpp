// Page items: locks, adornments, descriptions, layers, new frames, deletion, the document's layout
// protocols and the layout's life in the document file.

#include "LayoutTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/layout/IDocumentLayer.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ILayerList.h"
#include "host/layout/IMargins.h"
#include "host/layout/IPageList.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/items/IDescription.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/items/IItemLockData.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/utils/IHierarchyUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/layout/utils/ILockUtils.h"
#include "host/layout/utils/IPathUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace layouttest {
namespace {

// The fixture is declared before the document, so the host and its plug-in are up before the
// document is built and outlive it. Keep this order.
class Items : public ::testing::Test {
protected:
  UIDRef Ref(UID uid) const { return UIDRef(doc_.db, uid); }
  bool Locked(UID uid) const { return InterfacePtr<IItemLock>(Ref(uid), IID_IITEMLOCK)->IsLocked() != kFalse; }

  LayoutFixture fixture_;
  LayoutDocument doc_;
};

TEST_F(Items, LockingAGroupLocksEverythingInItAndTheLockUtilitiesFollow) {
  InterfacePtr<ILockUtils> locks(UtilsBoss::QueryUtils<ILockUtils>());
  // The groups nest: outer holds b and inner, and inner holds c and d. Locking outer therefore has
  // to go down two levels to reach c.
  const UIDList outer(Ref(doc_.outer));
  const UIDList c(Ref(doc_.c));
  EXPECT_TRUE(locks->CanLockPosition(c));
  EXPECT_FALSE(locks->CanUnlockPosition(c));
  ASSERT_EQ(locks->LockPosition(outer), kSuccess);
  for (UID uid : {doc_.outer, doc_.b, doc_.inner, doc_.c, doc_.d}) EXPECT_TRUE(Locked(uid)) << uid;
  // Item a stands outside the group, on the other spread, and must be left alone.
  EXPECT_FALSE(Locked(doc_.a));
  // The two queries swap their answers for c although only outer was passed to LockPosition.
  EXPECT_FALSE(locks->CanLockPosition(c));
  EXPECT_TRUE(locks->CanUnlockPosition(c));

  // The lock command itself, on the inner group's children only, with its flag false.
  InterfacePtr<ICommand> unlock(CmdUtils::CreateCommand(kLockPositionCmdBoss));
  UIDList children(doc_.db);
  children.Append(doc_.c);
  children.Append(doc_.d);
  unlock->SetItemList(children);
  InterfacePtr<IBoolData>(unlock, IID_IBOOLDATA2)->Set(kFalse);
  ASSERT_EQ(CmdUtils::ProcessCommand(unlock), kSuccess);
  // The lock is kept per item: c can be free while the group around it is still locked, so Locked
  // does not report a parent's state.
  EXPECT_FALSE(Locked(doc_.c));
  EXPECT_TRUE(Locked(doc_.inner));
  EXPECT_TRUE(locks->CanLockPosition(c));
  // One undo takes back the whole command, which puts the lock on c again.
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_TRUE(Locked(doc_.c));
  // Unlocking goes down the tree just as locking does, starting from the outer group.
  ASSERT_EQ(locks->UnlockPosition(outer), kSuccess);
  for (UID uid : {doc_.outer, doc_.b, doc_.inner, doc_.c, doc_.d}) EXPECT_FALSE(Locked(uid)) << uid;

  // These two locks are set straight on the item's data, without a command, and are separate from
  // the position lock tested above.
  InterfacePtr<IItemLockData> edit(Ref(doc_.a), IID_IITEMLOCKDATA);
  EXPECT_FALSE(edit->GetInsertLock(kTrue));
  edit->SetInsertLock(kTrue);
  edit->SetAttributeLock(kTrue);
  EXPECT_TRUE(edit->GetInsertLock(kTrue));
  EXPECT_TRUE(edit->GetAttributeLock(kTrue));
}

TEST_F(Items, AdornmentsAreAddedOnceAndJournaled) {
  constexpr ClassID kAdornment{0x2CB5};
  InterfacePtr<IPageItemAdornmentList> adornments(Ref(doc_.a), IID_IPAGEITEMADORNMENTLIST);
  EXPECT_FALSE(adornments->HasAdornment(kAdornment, 0x3FFF));
  adornments->AddAdornment(kAdornment, 1);
  // The second add must not create a second entry: a single removal below is enough to make
  // HasAdornment false.
  adornments->AddAdornment(kAdornment, 1);
  EXPECT_TRUE(adornments->HasAdornment(kAdornment, 0x3FFF));
  adornments->RemoveAdornment(kAdornment, 1);
  EXPECT_FALSE(adornments->HasAdornment(kAdornment, 0x3FFF));
  const std::string uid = std::to_string(doc_.a);
  // The journal records calls, not changes of the list, so the repeated add appears a second time
  // even though it added nothing.
  EXPECT_EQ(fixture_.Texts("adornment"), (std::vector<std::string>{"add 0x2CB5 uid " + uid + " value 1",
                                                                    "add 0x2CB5 uid " + uid + " value 1",
                                                                    "remove 0x2CB5 uid " + uid + " value 1"}));
}

TEST_F(Items, ANewFrameIsAnnouncedAndMovesToAnotherLayerAndIntoAGuidePart) {
  // Observing starts before the frame exists; the test observer writes each notification to the
  // journal, from which Texts reads them.
  fixture_.Observe(doc_.builder.GetDocument(), IID_IITEMSADDED, ISubject::kRegularAttachment);
  const UID second = doc_.builder.AddLayer("Second");
  InterfacePtr<IPathUtils> paths(UtilsBoss::QueryUtils<IPathUtils>());
  const UIDRef layer = Ref(doc_.builder.GetSpreadLayer(doc_.spread1));
  // Adding the layer may have written entries of its own. Clearing here leaves only what the
  // frame's creation announces.
  fixture_.ClearJournal();
  const UID frame = paths->CreateRectangleFrame(layer, {20, 30, 220, 130}, 2, kTrue, 2, 1);
  ASSERT_NE(frame, kInvalidUID);
  EXPECT_EQ(doc_.db->GetClass(frame), kFrameItemBoss);
  // One creation is announced twice, with the command's state at 0 and then at 2. The new UID is
  // in the command's item list both times.
  EXPECT_EQ(fixture_.Texts("test"),
            (std::vector<std::string>{"Update 0x2C2A change 0x2C19 state 0 items [" + std::to_string(frame) + "]",
                                      "Update 0x2C2A change 0x2C19 state 2 items [" + std::to_string(frame) + "]"}));
  InterfacePtr<IGraphicFrameData> data(Ref(frame), IID_IGRAPHICFRAMEDATA);
  // A newly made rectangle counts as a graphic frame even while it has no content.
  EXPECT_TRUE(data->IsGraphicFrame());
  EXPECT_EQ(data->GetContentUID(), kInvalidUID);

  InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveToLayerCmdBoss));
  move->SetItemList(UIDList(Ref(frame)));
  // The target is the document layer, not a spread layer: the command itself finds that layer's
  // part on the frame's spread, and picks the normal part rather than the guide part.
  InterfacePtr<IUIDData>(move, IID_IUIDDATA)->Set(Ref(second));
  ASSERT_EQ(CmdUtils::ProcessCommand(move), kSuccess);
  InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
  InterfacePtr<ISpreadLayer> on(layers->QueryLayerOf(Ref(frame)));
  EXPECT_EQ(on->GetDocLayerUID(), second);
  EXPECT_FALSE(on->IsGuideLayer());

  // Into the guide part directly, as a paste that keeps guides does.
  InterfacePtr<IHierarchy> guides(Ref(doc_.builder.GetSpreadLayer(doc_.spread1, second, true)), IID_IHIERARCHY);
  InterfacePtr<IHierarchy> item(Ref(frame), IID_IHIERARCHY);
  // The item is taken off its old parent before it gets a new one. In between it has no parent at
  // all, which the next check confirms.
  item->Remove();
  EXPECT_EQ(item->GetParentUID(), kInvalidUID);
  guides->AddChild(item);
  InterfacePtr<ISpreadLayer> guidePart(layers->QueryLayerOf(Ref(frame)));
  EXPECT_TRUE(guidePart->IsGuideLayer());
  // AddChild appends, so the frame is the last child of the guide part.
  EXPECT_EQ(guides->GetChildUID(guides->GetChildCount() - 1), frame);

  // The snapshot is taken after the direct hierarchy edits, so the single undo below has only the
  // deletion to take back.
  const std::string before = ObjectsOf(*doc_.db);
  InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
  remove->SetItemList(UIDList(Ref(doc_.outer)));
  ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
  // Deleting a group deletes its members at every depth, so five UIDs go although one was passed.
  for (UID gone : {doc_.outer, doc_.b, doc_.inner, doc_.c, doc_.d}) EXPECT_FALSE(doc_.db->IsValidUID(gone));
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_EQ(ObjectsOf(*doc_.db), before) << "the group comes back whole, in its place";
}

TEST_F(Items, TreesStayTreesAndDamagedOnesDoNotHang) {
  InterfacePtr<IHierarchy> c(Ref(doc_.c), IID_IHIERARCHY);
  InterfacePtr<IHierarchy> outer(Ref(doc_.outer), IID_IHIERARCHY);
  // Since outer already contains c by way of inner, this would close a loop. The call must leave
  // both ends untouched: outer keeps its parent and c gains no child.
  c->AddChild(outer);
  EXPECT_EQ(outer->GetParentUID(), doc_.builder.GetSpreadLayer(doc_.spread2)) << "a group never goes inside itself";
  EXPECT_EQ(c->GetChildCount(), 0);

  // As a damaged file could hold it: the inner group lists the outer one as its child.
  InterfacePtr<IHierarchy> inner(Ref(doc_.inner), IID_IHIERARCHY);
  // SetChildren writes the list as given, without the check AddChild makes, so outer and inner now
  // contain each other.
  inner->SetChildren({doc_.c, doc_.d, doc_.outer});
  InterfacePtr<IHierarchyUtils> utils(UtilsBoss::QueryUtils<IHierarchyUtils>());
  UIDList below(doc_.db);
  // The deep walk lists parents before children and must stop when it meets outer again: b, inner,
  // c, d, with nothing repeated and the starting group left out.
  utils->GetChildren(Ref(doc_.outer), &below, kTrue);
  EXPECT_EQ(below.GetUIDs(), (std::vector<UID>{doc_.b, doc_.inner, doc_.c, doc_.d}));
  // The result is not used. The point is that the call returns in spite of the loop.
  InterfacePtr<IGeometry>(Ref(doc_.outer), IID_IGEOMETRY)->GetPathBoundingBox();
  InterfacePtr<ILayoutUtils> layout(UtilsBoss::QueryUtils<ILayoutUtils>());
  EXPECT_EQ(layout->GetOwnerUID(Ref(doc_.c)), doc_.page3);
}

TEST_F(Items, TheLayoutProtocolsAreAttachableOnTheDocument) {
  const UIDRef document = doc_.builder.GetDocument();
  for (ProtocolID protocol : {IID_IHIERARCHY_DOCUMENT, IID_ILINK_DOCUMENT, IID_ISPREADLIST_DOCUMENT})
    fixture_.Observe(document, protocol, ISubject::kRegularAttachment);
  InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
  InterfacePtr<IObserver> observer(document, kLayoutObserverIID);
  for (ProtocolID protocol : {IID_IHIERARCHY_DOCUMENT, IID_ILINK_DOCUMENT, IID_ISPREADLIST_DOCUMENT})
    EXPECT_TRUE(subject->IsAttached(observer, protocol, kLayoutObserverIID, ISubject::kRegularAttachment));
  // Entries written while attaching are dropped, so what is found below comes from the two edits
  // that follow.
  fixture_.ClearJournal();
  doc_.builder.AddFrame(doc_.spread1, {0, 0, 10, 10});
  doc_.builder.AddSpread(1);
  const std::vector<std::string> texts = fixture_.Texts("test");
  // The entries are searched for rather than compared as a whole, so their order and further
  // notifications do not matter. They carry no state or items, since the observer adds those only
  // for command protocols.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Update 0x2C04 change 0x7F000B20"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Update 0x501 change 0x7F000B21"), texts.end());
}

TEST_F(Items, TheLayoutSurvivesSaveCloseAndReopen) {
  // The section gives page 2 the number 4, so page 3, which follows in the same section, is number
  // 5.
  doc_.builder.SetSection(doc_.page2, 4, ISectionList::kRomanUpper, "P");
  InterfacePtr<IDescription>(Ref(doc_.a), IID_IDESCRIPTION)->SetDescription(PMString("a caption"));
  InterfacePtr<IMargins>(Ref(doc_.page1), IID_IMARGINS)->SetMargins(10, 20, 30, 40);
  const IDFile file = fixture_.File("layout.hsd");
  ASSERT_EQ(fixture_.Documents().SaveAs(doc_.builder.GetDocument(), file), kSuccess);
  // The dump must be made before Close; from there on only the database of the reopened document
  // is used.
  const std::string saved = ObjectsOf(*doc_.db);
  ASSERT_EQ(fixture_.Documents().Close(doc_.builder.GetDocument()), kSuccess);

  UIDRef reopened;
  ASSERT_EQ(fixture_.Documents().Open(file, false, &reopened), kSuccess);
  IDataBase* db = reopened.GetDataBase();
  EXPECT_EQ(ObjectsOf(*db), saved);
  InterfacePtr<ILayoutUtils> utils(UtilsBoss::QueryUtils<ILayoutUtils>());
  // UIDs are kept in the file, so those remembered from the first document can be used with the
  // new database.
  EXPECT_EQ(utils->GetOwnerUID(UIDRef(db, doc_.c)), doc_.page3);
  EXPECT_EQ(utils->GetPagePosition(UIDRef(db, doc_.page2)), ILayoutUtils::kLeftPage);
  PMString text;
  InterfacePtr<IPageList>(reopened, IID_IPAGELIST)->GetPageString(doc_.page3, &text, kTrue, kFalse, 0, kTrue);
  // Number 5 in upper-case Roman is V, and the section's prefix P goes in front.
  EXPECT_EQ(text.GetUTF8String(), "PV");
  EXPECT_EQ(InterfacePtr<IDescription>(UIDRef(db, doc_.a), IID_IDESCRIPTION)->GetDescription(), PMString("a caption"));
  PMReal left = 0, bottom = 0;
  // Edges the caller does not want may be passed as null.
  InterfacePtr<IMargins>(UIDRef(db, doc_.page1), IID_IMARGINS)->GetMargins(&left, nullptr, nullptr, &bottom);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(bottom, 40);
  EXPECT_EQ(InterfacePtr<IPageMaster>(UIDRef(db, doc_.page2), IID_IPAGEMASTER)->GetMasterSpreadUID(), doc_.master);
  InterfacePtr<ILayerList> layers(reopened, IID_ILAYERLIST);
  InterfacePtr<IDocumentLayer> first(layers->QueryLayer(0));
  EXPECT_EQ(first->GetName(), PMString("Layer 1"));
  EXPECT_EQ(layers->FindByName(PMString("Layer 1")), 0);
  // Neither opening the file nor the reads above may mark the document as changed.
  EXPECT_FALSE(db->IsModified());
}

}  // namespace
}  // namespace layouttest
