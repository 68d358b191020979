// The model plug-in's own record views: the page row of a document put, the engine's rows and the
// nested privilege lists of the user-privileges answer.

#include <gtest/gtest.h>

#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/SCGetUserPrivileges.h"
#include "soap/Commands/SDAdjustEi.h"
#include "soap/Commands/SDBoxOverflowInfo.h"
#include "soap/Commands/SDEngineSyncPage.h"
#include "soap/Commands/SDPagePresetInfo.h"
#include "soap/Commands/SDPermisoEtapa.h"
#include "soap/Commands/SDPrivilege.h"
#include "soap/Commands/SDPrivilegeGroup.h"
#include "soap/SoapWire.h"

namespace {

using command_test::HeapArray;
using command_test::HeapResponse;

// Pins the width of each record's row. The other tests address items by bare index, such as the
// list at item 7 of a privilege, so a record that loses or gains a field has to show up here
// first.
TEST(ModelRecords, FieldCounts)
{
  EXPECT_EQ(SDAdjustEi().GetFieldCount(), 3);
  EXPECT_EQ(SDBoxOverflowInfo().GetFieldCount(), 3);
  EXPECT_EQ(SDEngineSyncPage().GetFieldCount(), 4);
  EXPECT_EQ(SDPagePresetInfo().GetFieldCount(), 3);
  EXPECT_EQ(SDPermisoEtapa().GetFieldCount(), 5);
  EXPECT_EQ(SDPrivilege().GetFieldCount(), 10);
  EXPECT_EQ(SDPrivilegeGroup().GetFieldCount(), 6);
}

TEST(ModelRecords, EngineSyncPageWithOnlyPageIdAndFlag2)
{
  SDEngineSyncPage page;
  // A new row has its full width but holds null in each item until a setter fills it, which is
  // what makes the null checks on items 1 and 3 below meaningful.
  for (int i = 0; i < SDEngineSyncPage::kFieldCount; ++i)
    EXPECT_EQ(page.GetRow()->item[i], nullptr) << i;
  page.SetPageId(501);
  page.SetFlag2(true);
  EXPECT_EQ(page.GetRow()->item[1], nullptr);
  EXPECT_EQ(page.GetRow()->item[3], nullptr);
  // Getters accept null items: a flag that was not set reads false, just like one set to false, so
  // only the row itself shows the difference.
  EXPECT_FALSE(page.GetFlag1());
  EXPECT_TRUE(page.GetFlag2());
  EXPECT_FALSE(page.GetFlag3());
  EXPECT_EQ(page.GetPageId(), 501);

  // The address is kept across the second SetFlag2, so a new object in item 2 would fail the
  // comparison even though the flag reads correctly.
  xsd__anyType* flag = page.GetRow()->item[2];
  page.SetFlag2(false);
  EXPECT_EQ(page.GetRow()->item[2], flag) << "a value of the same kind is replaced in place";
  EXPECT_FALSE(page.GetFlag2());
}

TEST(ModelRecords, SettersCreateValuesInTheRowsContext)
{
  soap_test::WireContext wire;
  SDBoxOverflowInfo overflow(wire.get());
  overflow.SetEiId(7);
  overflow.SetNodeId(8);
  overflow.SetOverflowChars(9);
  // Each value has to belong to the same context as its row, since the context releases what was
  // made in it.
  for (int i = 0; i < SDBoxOverflowInfo::kFieldCount; ++i)
    EXPECT_EQ(overflow.GetRow()->item[i]->soap, wire.get()) << i;
  EXPECT_EQ(overflow.GetEiId() + overflow.GetNodeId() + overflow.GetOverflowChars(), 24);
  // The string replaces the int 8 in item 1. The getter goes by the kind of the value and does not
  // parse the digits.
  overflow.GetRow()->SetString(1, L"8");
  EXPECT_EQ(overflow.GetNodeId(), 0) << "another kind reads 0";
}

TEST(ModelRecords, PagePresetInfoPageIds)
{
  SDPagePresetInfo pages;
  pages.SetIntField0(70);
  // The first AppendInt meets a null item 1 and has to create the list there; the second one
  // extends it to 301, 302.
  pages.GetRow()->AppendInt(1, 301);
  pages.GetRow()->AppendInt(1, 302);
  pages.SetIntField2(4);
  EXPECT_EQ(pages.GetDocumentId(), 70);
  EXPECT_EQ(pages.GetPageIdCount(), 2);
  EXPECT_EQ(pages.GetPageId(1), 302);
  // Index 2 is just past the two ids. The answer is 0, the same as for a record without a list, so
  // callers need GetPageIdCount to tell how far they may read.
  EXPECT_EQ(pages.GetPageId(2), 0);
  EXPECT_EQ(pages.GetPresetId(), 4);
  EXPECT_EQ(SDPagePresetInfo().GetPageId(0), 0) << "no list";
}

/// A privilege row: id, state 1, per stage, and one stage state per given stage id.
vys__array* PrivilegeRow(int id, std::initializer_list<int> stages)
{
  vys__array* row = HeapArray(SDPrivilege::kFieldCount);
  row->SetInt(0, id);
  row->SetInt(3, 1);
  row->SetInt(6, stages.size() > 0 ? 1 : 0);
  // Without stages the loop does not run and item 7 stays null, the case the test of a plain
  // privilege needs. With {5, 6} the first pass creates the list and the second finds it again.
  for (int stage : stages) {
    vys__array* state = HeapArray(SDPermisoEtapa::kFieldCount);
    state->SetInt(0, stage);
    state->SetInt(1, 1);
    // Append stores a copy of a heap element, so the local row still has to be deleted.
    row->GetOrCreateArray(7)->Append(state);
    delete state;
  }
  return row;
}

/// A privilege-set row with the given id and privileges (taken over).
vys__array* GroupRow(int id, std::initializer_list<vys__array*> privileges)
{
  vys__array* row = HeapArray(SDPrivilegeGroup::kFieldCount);
  row->SetInt(1, id);
  // The list is created before the loop, so a group without privileges carries an empty list in
  // item 2 and not a null item.
  vys__array* list = row->GetOrCreateArray(2);
  for (vys__array* privilege : privileges) {
    list->Append(privilege);
    delete privilege;
  }
  return row;
}

TEST(ModelRecords, PrivilegeListsOfTheUserPrivilegesAnswer)
{
  SCGetUserPrivileges command;
  // Two result slots: slot 0 stays unfilled and must count as no config unit groups, while slot 1
  // receives the privilege groups.
  vys__CResponseData* response = HeapResponse(2);
  vys__array* groups = response->mData->GetOrCreateArray(1);
  for (int id : {11, 12, 13}) {
    // For id 13 this gives privilege 113 without stages and privilege 213 with stages 5 and 6, the
    // two that are read back below.
    vys__array* group = GroupRow(id, {PrivilegeRow(100 + id, {}), PrivilegeRow(200 + id, {5, 6})});
    groups->Append(group);
    delete group;
  }
  command.SetResponse(response);

  EXPECT_EQ(command.GetConfigUnitGroupCount(), 0);
  ASSERT_EQ(command.GetPrivilegeGroupCount(), 3);
  SDPrivilegeGroup group;
  ASSERT_TRUE(command.GetPrivilegeGroup(2, group));
  EXPECT_EQ(group.GetGroupId(), 13);
  ASSERT_EQ(group.GetPrivilegeCount(), 2);

  SDPrivilege plain;
  ASSERT_TRUE(group.GetPrivilege(0, plain));
  EXPECT_EQ(plain.GetPrivilegeId(), 113);
  EXPECT_EQ(plain.GetState(), 1);
  EXPECT_FALSE(plain.IsPerStage());
  EXPECT_EQ(plain.GetStageStateCount(), 0) << "no element 7: no per-stage states";
  SDPermisoEtapa stage;
  EXPECT_FALSE(plain.GetStageState(0, stage));

  SDPrivilege perStage;
  ASSERT_TRUE(group.GetPrivilege(1, perStage));
  EXPECT_TRUE(perStage.IsPerStage());
  ASSERT_EQ(perStage.GetStageStateCount(), 2);
  // Index 1 is the second stage state, made from stage 6 of {5, 6}.
  ASSERT_TRUE(perStage.GetStageState(1, stage));
  EXPECT_EQ(stage.GetStageId(), 6);
  EXPECT_EQ(stage.GetState(), 1);
}

TEST(ModelRecords, RowFiveOfThreeLeavesTheTargetUnchanged)
{
  SCGetUserPrivileges command;
  vys__CResponseData* response = HeapResponse(1);
  vys__array* groups = response->mData->GetOrCreateArray(0);
  for (int id : {1, 2, 3}) {
    vys__array* group = GroupRow(id, {});
    groups->Append(group);
    delete group;
  }
  command.SetResponse(response);

  SDPrivilegeGroup target;
  target.SetIntField1(42);
  // Both the row's address and its id 42 are compared after the failed read, so neither a swapped
  // row nor a changed one passes.
  const vys__array* row = target.GetRow();
  EXPECT_FALSE(command.GetConfigUnitGroup(5, target));
  EXPECT_EQ(target.GetRow(), row);
  EXPECT_EQ(target.GetGroupId(), 42);
  // The same target is then filled by a valid index: index 2 is the third group, id 3, whose
  // privilege list is empty.
  ASSERT_TRUE(command.GetConfigUnitGroup(2, target));
  EXPECT_EQ(target.GetGroupId(), 3);
  EXPECT_EQ(target.GetPrivilegeCount(), 0);
}

} // namespace
