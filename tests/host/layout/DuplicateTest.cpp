// Duplicating items: copies in source order with all their data, and the notifications that
// announce them.

#include "LayoutTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/Dump.h"
#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/commands/ICopyDataList.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace layouttest {
namespace {

// The same key is used to store the records in the fixture and to read them back from sources and
// copies.
constexpr BlackBoxKey kItemKey{0xC1A01};

std::vector<uchar> BlackBox(const UIDRef& item) {
  InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
  // The length is asked for first, so the buffer has exactly the size of the stored record when
  // Read fills it.
  std::vector<uchar> bytes(static_cast<std::size_t>(data->GetDataLength(kItemKey)));
  data->Read(kItemKey, bytes.data(), static_cast<int32>(bytes.size()));
  return bytes;
}

// The index of the first line (at or after from) that contains the text; lines.size() when none.
std::size_t Find(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return i;
  }
  // The length works as "not found" because it is no valid index; the journal test checks for it
  // with ASSERT_LT.
  return lines.size();
}

// Fixture with three source frames, each with its own black box record, and observers on the
// document. The tests call Run once and then look at the copies, the journal or the dump.
class Duplicate : public ::testing::Test {
protected:
  Duplicate() {
    // Deliberately a, c, b: the copies have to come back in the order of this list.
    sources_ = {doc_.a, doc_.c, doc_.b};
    // The records hold 1, 2 and 3, so data that ended up on the wrong copy would show.
    for (std::size_t i = 0; i < sources_.size(); ++i)
      doc_.builder.SetBlackBox(sources_[i], kItemKey, doctest::Record({static_cast<uchar>(i + 1)}));
    doc_.builder.MarkSaved();
    // The observers are attached after the setup, so building the document does not reach them.
    fixture_.ObserveCreations(doc_.builder.GetDocument());
    fixture_.Observe(doc_.builder.GetDocument(), IID_ICOMMANDMGR, ISubject::kRegularAttachment);
    // Only this subject is observed both ways, which fits the single LazyUpdate line in the
    // expected journal.
    fixture_.Observe(doc_.builder.GetDocument(), IID_IITEMSADDED, ISubject::kBothAttachments);
  }

  // Duplicates the sources onto spread 1's layer, 20 points down and right.
  InterfacePtr<ICommand> Run() {
    InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
    // The target is the layer that holds frame a, so copies of items from inside a group land
    // directly on the layer.
    const UIDRef layer(doc_.db, layers->GetLayerOfUID(UIDRef(doc_.db, doc_.a)));
    UIDList items(doc_.db);
    for (UID uid : sources_) items.Append(uid);
    InterfacePtr<ICopyUtils> copy(UtilsBoss::QueryUtils<ICopyUtils>());
    InterfacePtr<ICommand> command(copy->CreateDuplicateCommand(items, {20, 20}, layer, kFalse));
    // Cleared after the command is made and before it is processed, so the journal holds only what
    // processing announces.
    fixture_.ClearJournal();
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    // Returned so that the tests can read the copies from its item list.
    return command;
  }

  LayoutFixture fixture_;
  LayoutDocument doc_;
  std::vector<UID> sources_;
};

TEST_F(Duplicate, CopiesComeInSourceOrderWithTheirDataAndMoved) {
  InterfacePtr<ICommand> command = Run();
  // After processing, the command's item list holds the new copies rather than the sources.
  const UIDList* copies = command->GetItemList();
  ASSERT_EQ(copies->Length(), 3);
  InterfacePtr<ICopyDataList> pairs(command, IID_ICOPYDATALIST);
  ASSERT_EQ(pairs->GetCount(), 3);
  for (int32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const UIDRef source(doc_.db, sources_[static_cast<std::size_t>(i)]);
    const UIDRef copy = copies->GetRef(i);
    EXPECT_EQ(pairs->GetSource(i), source);
    EXPECT_EQ(pairs->GetTarget(i), copy);
    EXPECT_EQ(doc_.db->GetClass(copy.GetUID()), kFrameItemBoss);
    EXPECT_EQ(BlackBox(copy), BlackBox(source));
    InterfacePtr<IGeometry> sourceGeometry(source, IID_IGEOMETRY);
    InterfacePtr<IGeometry> copyGeometry(copy, IID_IGEOMETRY);
    // Both boxes are taken in spread coordinates. Source and copy can have different parents, so
    // boxes in parent coordinates could not be compared.
    const PMRect from = sourceGeometry->GetBBox(InterfacePtr<ITransform>(source, IID_ITRANSFORM)->GetInnerToSpreadMatrix());
    const PMRect to = copyGeometry->GetBBox(InterfacePtr<ITransform>(copy, IID_ITRANSFORM)->GetInnerToSpreadMatrix());
    // The offset {20, 20} moves all four edges, so a copy that was scaled or resized would fail as
    // well.
    EXPECT_EQ(to, (PMRect{from.left + 20, from.top + 20, from.right + 20, from.bottom + 20}));
  }
  InterfacePtr<IHierarchy> layer(UIDRef(doc_.db, doc_.builder.GetSpreadLayer(doc_.spread1)), IID_IHIERARCHY);
  const std::vector<UID> children = layer->GetChildren();
  // The last children of a layer are the topmost ones, and the copies must be there in list order.
  EXPECT_EQ(std::vector<UID>(children.end() - 3, children.end()), copies->GetUIDs()) << "on top of the target layer";
  InterfacePtr<IHierarchy> innerGroup(UIDRef(doc_.db, doc_.inner), IID_IHIERARCHY);
  EXPECT_EQ(innerGroup->GetChildCount(), 2) << "the source stays in its group";
}

TEST_F(Duplicate, TheJournalShowsTheAnnouncementsInOrder) {
  InterfacePtr<ICommand> command = Run();
  const std::string copies = ItemsText(*command->GetItemList());
  const std::vector<std::string> lines = fixture_.Host().GetJournal().Lines();
  // The announcements are nested: the "Items Added" command runs at depth 2, inside the duplicate
  // command 0x1406. Its state 0 and state 2 lines therefore lie between those of 0x1406, and the
  // LazyUpdate follows only after the outer command has ended.
  const std::vector<std::string> order = {
      "test: Update 0x1012 change 0x1406 state 0",
      "test: ObjectCreated uid " + std::to_string(command->GetItemList()->At(0)) + " class 0x6201",
      "test: ObjectCreated uid " + std::to_string(command->GetItemList()->At(1)) + " class 0x6201",
      "test: ObjectCreated uid " + std::to_string(command->GetItemList()->At(2)) + " class 0x6201",
      "command: begin 0x2C19 \"Items Added\" items " + copies + " depth 2",
      "test: Update 0x1012 change 0x2C19 state 0 items " + copies,
      "test: Update 0x2C2A change 0x2C19 state 0 items " + copies,
      "test: Update 0x2C2A change 0x2C19 state 2 items " + copies,
      "test: Update 0x1012 change 0x2C19 state 2 items " + copies,
      "test: Update 0x1012 change 0x1406 state 2 items " + copies,
      "command: end 0x1406 result 0",
      "test: LazyUpdate 0x2C2A",
  };
  // Each search starts after the line found before it. Other lines may lie between, but a line out
  // of order is not found and ends the test.
  std::size_t at = 0;
  for (const std::string& expected : order) {
    const std::size_t found = Find(lines, expected, at);
    ASSERT_LT(found, lines.size()) << "missing, or out of order: " << expected;
    at = found + 1;
  }
  // Of the twelve expected lines, ten start with "test" and two with "command", so a count of ten
  // leaves no room for an extra notification.
  EXPECT_EQ(fixture_.Host().GetJournal().Count("test"), 10u) << "nothing but the lines above";

  fixture_.ClearJournal();
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  // The list in the command keeps its UIDs after the undo, so the same numbers can be checked as
  // gone here and as valid again after the redo.
  for (UID copy : command->GetItemList()->GetUIDs()) EXPECT_FALSE(doc_.db->IsValidUID(copy));
  ASSERT_TRUE(fixture_.Redo(doc_.db));
  for (UID copy : command->GetItemList()->GetUIDs()) EXPECT_TRUE(doc_.db->IsValidUID(copy));
  EXPECT_TRUE(fixture_.Texts("test").empty()) << "undo and redo repeat neither items-added nor ObjectCreated";
}

TEST_F(Duplicate, UndoRestoresTheDocumentExactly) {
  // Text dumps of the objects, taken before and after, let undo and redo be compared over the
  // whole document instead of the copies alone.
  const std::string before = ObjectsOf(*doc_.db);
  InterfacePtr<ICommand> command = Run();
  const std::string after = ObjectsOf(*doc_.db);
  ASSERT_TRUE(fixture_.Undo(doc_.db));
  EXPECT_EQ(ObjectsOf(*doc_.db), before);
  ASSERT_TRUE(fixture_.Redo(doc_.db));
  EXPECT_EQ(ObjectsOf(*doc_.db), after);
}

}  // namespace
}  // namespace layouttest
