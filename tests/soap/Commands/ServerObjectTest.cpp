// Server objects: the kind factory, new rows, nested objects, channel and auxiliary-data rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "soap/Commands/SDChannel.h"
#include "soap/Commands/SDObjfuncEi.h"
#include "soap/Commands/SDObjfuncPage.h"
#include "soap/Commands/SDPageStageInfo.h"
#include "soap/Commands/SDPubField.h"
#include "soap/Commands/SDSketchPageGeometry.h"
#include "soap/Commands/SOAuxData.h"
#include "soap/Commands/SOBinaries.h"
#include "soap/Commands/SODepartment.h"
#include "soap/Commands/SODocument.h"
#include "soap/Commands/SOFolder.h"
#include "soap/Commands/SOInfEntity.h"
#include "soap/Commands/SOInstanceGroup.h"
#include "soap/Commands/SOLibrary.h"
#include "soap/Commands/SOObjFuncReal.h"
#include "soap/Commands/SOPage.h"
#include "soap/Commands/SOPubInstance.h"
#include "soap/Commands/SOPublication.h"
#include "soap/Commands/SOPublicity.h"
#include "soap/Commands/SOSketches.h"
#include "soap/Commands/SOTask.h"
#include "soap/Commands/SOUser.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

/// A heap row of n slots with `kind` at 0 and `id` at 1.
std::unique_ptr<vys__array> ServerObjectRow(int kind, int id, int n = 40)
{
  // The default of 40 slots reaches past the highest index the tests below use on such a row,
  // which is 38 for the channels of a page.
  auto row = std::make_unique<vys__array>();
  row->Resize(n);
  row->SetInt(0, kind);
  row->SetInt(1, id);
  return row;
}

// Each kind is paired with the exact class expected for it. A null type marks a number without a
// class, including the gaps 11, 15 and 17 and the values just outside the range.
TEST(ServerObjects, TheFactoryPicksTheClassOfTheKindAndAnswersNullForTheRest)
{
  struct Row {
    int kind;
    const std::type_info* type;
  };
  const Row rows[] = {
      {1, &typeid(SOPublication)}, {2, &typeid(SOInstanceGroup)}, {3, &typeid(SOPubInstance)},
      {4, &typeid(SOObjFuncReal)}, {5, &typeid(SOPage)},          {6, &typeid(SOInfEntity)},
      {7, &typeid(SODocument)},    {8, &typeid(SOLibrary)},       {9, &typeid(SOPublicity)},
      {10, &typeid(SOFolder)},     {12, &typeid(SOTask)},         {13, &typeid(SOUser)},
      {14, &typeid(SODepartment)}, {16, &typeid(SOBinaries)},     {18, &typeid(SOSketches)},
      {0, nullptr},                {11, nullptr},                 {15, nullptr},
      {17, nullptr},               {19, nullptr},                 {-1, nullptr},
  };
  for (const Row& row : rows) {
    // The id follows from the kind, for example 105 for kind 5, so each round expects a different
    // value in slot 1. The row is declared before the object that points into it and so is
    // destroyed after it.
    std::unique_ptr<vys__array> data = ServerObjectRow(row.kind, 100 + row.kind);
    std::unique_ptr<SOBase> object = SOBase::CreateFromRow(data.get());
    if (row.type == nullptr) {
      EXPECT_EQ(object, nullptr) << row.kind;
      // The checks below dereference the object, so a kind without a class has to leave the round
      // here.
      continue;
    }
    ASSERT_NE(object, nullptr) << row.kind;
    // typeid on the dereferenced object gives its dynamic type and demands exactly this class,
    // where a dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(*object), *row.type) << row.kind;
    EXPECT_EQ(object->GetRow(), data.get()) << row.kind;
    EXPECT_EQ(object->GetIntField1(), 100 + row.kind) << row.kind;
  }

  vys__array textKind;
  textKind.Resize(1);
  // As a number, 5 would give an SOPage. The null answer shows that the text is not converted.
  textKind.SetString(0, L"5");
  EXPECT_EQ(SOBase::CreateFromRow(&textKind), nullptr) << "a kind sent as text reads as 0";
  EXPECT_EQ(SOBase::CreateFromRow(nullptr), nullptr);
}

// Widths and kinds must be the same with and without a soap context. The context is declared
// outside the loop, so it outlives the objects built on it.
TEST(ServerObjects, NewRowsHaveTheirFieldsAndKind)
{
  WireContext wire;
  // The cast gives both list entries the type struct soap*; with a bare nullptr the element type
  // could not be deduced.
  for (struct soap* context : {static_cast<struct soap*>(nullptr), wire.get()}) {
    SOPage page(context);
    SOUser user(context);
    SODepartment department(context);
    EXPECT_EQ(page.GetFieldCount(), 45);
    EXPECT_EQ(page.GetIntField0(), 5);
    EXPECT_EQ(user.GetFieldCount(), 5);
    EXPECT_EQ(user.GetIntField0(), 13);
    EXPECT_EQ(department.GetFieldCount(), 6);
    EXPECT_EQ(department.GetIntField0(), 14);
    EXPECT_EQ(page.GetContext(), context);
  }
}

// The object works on the caller's row in place: what it writes shows in the row, and destroying
// it leaves the row alone. Whoever calls the factory must therefore keep the row alive as long as
// the object.
TEST(ServerObjects, AnObjectFromTheFactorySharesItsRow)
{
  std::unique_ptr<vys__array> row = ServerObjectRow(5, 7, 45);
  std::unique_ptr<SOBase> object = SOBase::CreateFromRow(row.get());
  ASSERT_NE(object, nullptr);
  object->SetStringField18(L"page one");
  EXPECT_EQ(row->GetString(18), L"page one");
  object.reset();
  EXPECT_EQ(row->GetInt(1), 7) << "the object did not own the row";
}

// The slot of the nested row depends on the kind: 32, 24, 28 or 14. The nested row is of kind 3 in
// each case, so the result is expected to be an SOPubInstance whatever the outer object is.
TEST(ServerObjects, NestedObjectsAreNewObjectsOverTheNestedRow)
{
  struct Row {
    int kind;
    int index;
    std::function<std::unique_ptr<SOBase>(vys__array*)> nested;
  };
  // The outer objects are temporaries that end with the return, so the nested object must not
  // refer to them, only to the row.
  const Row rows[] = {
      {5, 32, [](vys__array* r) { return SOPage(r).GetNestedObject(); }},
      {4, 24, [](vys__array* r) { return SOObjFuncReal(r).GetNestedObject(); }},
      {3, 28, [](vys__array* r) { return SOPubInstance(r).GetNestedObject(); }},
      {2, 14, [](vys__array* r) { return SOInstanceGroup(r).GetNestedObject(); }},
  };
  for (const Row& row : rows) {
    std::unique_ptr<vys__array> data = ServerObjectRow(row.kind, 1);
    // Nothing is in the slot yet, and that has to give null, not an object without a row.
    EXPECT_EQ(row.nested(data.get()), nullptr) << row.kind;
    // The id is made from the index, 332 for a page and 314 for an instance group, so it also
    // tells which slot was read.
    std::unique_ptr<vys__array> parent = ServerObjectRow(3, 300 + row.index);
    data->SetArray(row.index, parent.get());
    std::unique_ptr<SOBase> nested = row.nested(data.get());
    // The cast gives null both for a missing object and for one of another class, so this one
    // ASSERT guards the two lines below.
    ASSERT_NE(dynamic_cast<SOPubInstance*>(nested.get()), nullptr) << row.kind;
    EXPECT_EQ(nested->GetIntField1(), 300 + row.index) << row.kind;
    // Compares with the row that `data` holds at the index, not with `parent`: the object must sit
    // directly on the row inside the outer one.
    EXPECT_EQ(nested->GetRow(), data->GetArray(row.index)) << row.kind;
  }
}

// Covers a channel slot that holds something other than a list. Counting has to answer 0 and leave
// an empty list in the slot, to which a channel can then be appended.
TEST(ServerObjects, ReadingChannelsGivesARowWithoutThemAnEmptyList)
{
  struct Row {
    int kind;
    int index;
    std::function<int(vys__array*)> count;
    // Gives field 0 of the channel at an index, or -1 when GetChannel refuses it.
    std::function<int(vys__array*, int)> read;
  };
  const Row rows[] = {
      {6, 28, [](vys__array* r) { return SOInfEntity(r).GetChannelCount(); },
       [](vys__array* r, int i) { SDChannel c(nullptr); return SOInfEntity(r).GetChannel(i, c) ? c.GetIntField0() : -1; }},
      {5, 38, [](vys__array* r) { return SOPage(r).GetChannelCount(); },
       [](vys__array* r, int i) { SDChannel c(nullptr); return SOPage(r).GetChannel(i, c) ? c.GetIntField0() : -1; }},
      {4, 30, [](vys__array* r) { return SOObjFuncReal(r).GetChannelCount(); },
       [](vys__array* r, int i) { SDChannel c(nullptr); return SOObjFuncReal(r).GetChannel(i, c) ? c.GetIntField0() : -1; }},
      {3, 27, [](vys__array* r) { return SOPubInstance(r).GetChannelCount(); },
       [](vys__array* r, int i) { SDChannel c(nullptr); return SOPubInstance(r).GetChannel(i, c) ? c.GetIntField0() : -1; }},
  };
  for (const Row& row : rows) {
    std::unique_ptr<vys__array> data = ServerObjectRow(row.kind, 1);
    // Puts a number where the list belongs, so the count below meets a slot of the wrong type.
    data->SetInt(row.index, 4);
    // This call has to come first: it is what turns the number into the empty list that the next
    // check and the Append further down need.
    EXPECT_EQ(row.count(data.get()), 0) << row.kind;
    ASSERT_NE(data->GetArray(row.index), nullptr) << row.kind << ": an empty list was created";
    EXPECT_EQ(row.read(data.get(), 0), -1) << row.kind;

    vys__array channel;
    channel.Resize(5);
    // The value follows from the kind, 76 for kind 6 and 73 for kind 3, so each round expects its
    // own.
    channel.SetInt(0, 70 + row.kind);
    data->GetArray(row.index)->Append(&channel);
    EXPECT_EQ(row.count(data.get()), 1) << row.kind;
    EXPECT_EQ(row.read(data.get(), 0), 70 + row.kind) << row.kind;
  }
}

// Each object keeps its list at an index of its own. The test fills only that slot, so a reader
// looking elsewhere would find no element.
TEST(ServerObjects, ListReadersOfTheObjectsReadTheirOwnIndex)
{
  struct Row {
    int kind;
    int index;
    std::function<int(vys__array*)> count;
    std::function<int(vys__array*)> first;
  };
  // Calls the reader through a member pointer with index 0. It reads field 0 of its own `out`, so
  // the reader has to fill the record by reference; -1 stands for a refused index.
  auto first = [](auto object, auto reader, auto out) { return (object.*reader)(0, out) ? out.GetIntField0() : -1; };
  // The [&] lambdas refer to `first`, which is declared before the table in the same scope and so
  // outlives it.
  const Row rows[] = {
      {6, 25, [](vys__array* r) { return SOInfEntity(r).GetObjfuncEiCount(); },
       [&](vys__array* r) { return first(SOInfEntity(r), &SOInfEntity::GetObjfuncEi, SDObjfuncEi()); }},
      {5, 30, [](vys__array* r) { return SOPage(r).GetObjfuncPageCount(); },
       [&](vys__array* r) { return first(SOPage(r), &SOPage::GetObjfuncPage, SDObjfuncPage()); }},
      {4, 28, [](vys__array* r) { return SOObjFuncReal(r).GetPageStageInfoCount(); },
       [&](vys__array* r) { return first(SOObjFuncReal(r), &SOObjFuncReal::GetPageStageInfo, SDPageStageInfo()); }},
      {3, 23, [](vys__array* r) { return SOPubInstance(r).GetPageStageInfoCount(); },
       [&](vys__array* r) { return first(SOPubInstance(r), &SOPubInstance::GetPageStageInfo, SDPageStageInfo()); }},
      {9, 10, [](vys__array* r) { return SOPublicity(r).GetPubFieldCount(); },
       [&](vys__array* r) { return first(SOPublicity(r), &SOPublicity::GetPubField, SDPubField()); }},
      {18, 6, [](vys__array* r) { return SOSketches(r).GetPageGeometryCount(); },
       [&](vys__array* r) { return first(SOSketches(r), &SOSketches::GetPageGeometry, SDSketchPageGeometry()); }},
  };
  for (const Row& row : rows) {
    std::unique_ptr<vys__array> data = ServerObjectRow(row.kind, 1);
    EXPECT_EQ(row.count(data.get()), 0) << row.kind;
    EXPECT_EQ(row.first(data.get()), -1) << row.kind;
    vys__array element;
    element.Resize(1);
    // Made from the index, 825 for kind 6 and 806 for kind 18, and therefore different for each
    // entry of the table.
    element.SetInt(0, 800 + row.index);
    data->GetOrCreateArray(row.index)->Append(&element);
    EXPECT_EQ(row.count(data.get()), 1) << row.kind;
    EXPECT_EQ(row.first(data.get()), 800 + row.index) << row.kind;
  }
}

// Cloning must give a list without ties to the soap context of the source row, so that the
// unique_ptr alone can own and delete it.
TEST(ServerObjects, AuxiliaryDataRowsAreHeapCopies)
{
  WireContext wire;
  // This row belongs to the context, which releases it; it must not be deleted here.
  vys__array* row = soap_new_vys__array(wire.get());
  row->Resize(40);
  row->SetInt(0, 7);
  vys__array* aux = row->GetOrCreateArray(8);
  SOAuxData value(wire.get());
  value.SetIntField0(12);
  aux->Append(value.GetCompleteRow());

  std::unique_ptr<vys__array> copy = SODocument(row).CloneAuxDataRows();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), aux);
  // A null soap pointer marks the copy as a row that no context manages.
  EXPECT_EQ(copy->soap, nullptr);
  ASSERT_EQ(copy->__sizeitem, 1);
  EXPECT_EQ(SOAuxData(copy->GetArray(0)).GetDefinitionId(), 12);
  // The same row is read through other classes although slot 0 still says 7: building a wrapper
  // directly does not depend on the kind. Libraries, like documents, look in slot 8.
  EXPECT_EQ(SOLibrary(row).CloneAuxDataRows()->__sizeitem, 1);
  EXPECT_EQ(SOBinaries(row).CloneAuxDataRows(), nullptr) << "binaries keep theirs at 7";
}

TEST(ServerObjects, DepartmentIdListsAnswerZeroPastTheirEnd)
{
  SODepartment department;
  // The first argument is the slot, the second the id. The lists get different lengths, one and
  // two, so a mix-up of slots 4 and 5 would show in the counts.
  department.GetRow()->AppendInt(4, 41);
  department.GetRow()->AppendInt(5, 51);
  department.GetRow()->AppendInt(5, 52);
  EXPECT_EQ(department.GetListCount4(), 1);
  EXPECT_EQ(department.GetListCount5(), 2);
  EXPECT_EQ(department.GetIdFromList4(0), 41);
  EXPECT_EQ(department.GetIdFromList4(1), 0);
  EXPECT_EQ(department.GetIdFromList5(1), 52);
  EXPECT_EQ(department.GetIdFromList5(2), 0);
  EXPECT_EQ(department.GetIdFromList5(-1), 0);
  // The cast chooses the constructor that takes a row over the one that takes a context. Even
  // without a row the answer is 0.
  EXPECT_EQ(SODepartment(static_cast<vys__array*>(nullptr)).GetIdFromList4(0), 0);
}

// Slots 1, 2, 3, 5 and 8 are written straight into the row and read through the accessors, which
// ties each accessor to its slot number. Slot 4 is left unset and must read as false.
TEST(AuxData, AccessorsReadAndWriteTheirSlots)
{
  SOAuxData value;
  ASSERT_EQ(value.GetRow()->__sizeitem, 12);
  value.SetIntField0(1);
  value.GetRow()->SetString(1, L"label");
  value.GetRow()->SetInt(2, 3);
  value.GetRow()->SetBool(3, true);
  value.GetRow()->SetBool(5, true);
  value.GetRow()->SetInt(8, 8);
  value.SetIntField9(9);
  value.SetIntField10(10);
  value.SetStringField11(L"key");
  value.SetStringField6(L"text");
  EXPECT_EQ(value.GetDefinitionId(), 1);
  EXPECT_EQ(value.GetName(), L"label");
  EXPECT_EQ(value.GetValueType(), 3);
  EXPECT_TRUE(value.GetBoolField3());
  EXPECT_FALSE(value.GetBoolField4());
  EXPECT_TRUE(value.IsEditable());
  EXPECT_EQ(value.GetIntField8(), 8);
  EXPECT_EQ(value.GetIntField9(), 9);
  EXPECT_EQ(value.GetIntField10(), 10);
  EXPECT_EQ(value.GetStringField11(), L"key");
  ASSERT_NE(value.GetValue(), nullptr);
  // The text has to be read before the lines below, since text, double and int all share slot 6
  // and each write replaces the one before.
  EXPECT_EQ(value.GetValue()->ToString(), L"text");
  value.SetDoubleField6(2.5);
  EXPECT_EQ(value.GetRow()->GetDouble(6), 2.5);
  value.SetIntField6(6);
  EXPECT_EQ(value.GetRow()->GetInt(6), 6);
  // Nothing has written slot 7, yet it is dereferenced here: a complete row has an element in each
  // slot, an empty one where no value was set.
  EXPECT_TRUE(value.GetCompleteRow()->item[7]->IsEmpty());
}

// Assignment gives the target a row of its own and neither changes nor takes the source's row.
// That must hold for rows owned by the value, by another array or by a context.
TEST(AuxData, AssignmentTakesAnIndependentHeapCopyAndLeavesTheSourcesRowInPlace)
{
  SOAuxData owner;
  owner.SetIntField0(1);
  SOAuxData other;
  other.SetIntField0(2);
  owner = other;
  EXPECT_NE(owner.GetRow(), other.GetRow());
  // Changing the target after the copy proves the rows separate: the source keeps 2 while the
  // target reads 3.
  owner.SetIntField0(3);
  EXPECT_EQ(other.GetDefinitionId(), 2);
  EXPECT_EQ(owner.GetDefinitionId(), 3);

  // A value wrapping a row that lives inside another array.
  vys__array list;
  list.Resize(1);
  // This row belongs to `list`. The values built on it below only refer to it and must not release
  // it.
  vys__array* inner = list.GetOrCreateArray(0);
  inner->Resize(12);
  inner->SetInt(0, 4);
  SOAuxData wrapping(inner);
  // The assignment moves `wrapping` to a new row and does not write through the old one, so the
  // array keeps 4 while the value reads 3.
  wrapping = owner;
  EXPECT_EQ(list.GetArray(0), inner);
  EXPECT_EQ(inner->GetInt(0), 4) << "the wrapped row is left as it was";
  EXPECT_EQ(wrapping.GetDefinitionId(), 3);
  SOAuxData fromList(inner);
  SOAuxData target;
  // The opposite direction: the source wraps the array's row, and the target must copy it, not
  // take it over.
  target = fromList;
  EXPECT_NE(target.GetRow(), inner);
  EXPECT_EQ(target.GetDefinitionId(), 4);
  EXPECT_EQ(list.GetArray(0), inner) << "the source's row stays in its array";

  // A value of a context copied to another: the copy is a heap row, released with its holder.
  WireContext wire;
  SOAuxData inContext(wire.get());
  inContext.SetIntField0(5);
  SOAuxData copy;
  copy = inContext;
  EXPECT_EQ(copy.GetRow()->soap, nullptr);
  EXPECT_EQ(copy.GetDefinitionId(), 5);
  SOAuxData constructed(inContext);
  EXPECT_EQ(constructed.GetDefinitionId(), 5);

  SOAuxData& self = copy;
  // Remembers the row's address. Had the self-assignment copied the row and dropped the old one,
  // the address would be expected to change.
  vys__array* before = copy.GetRow();
  copy = self;
  EXPECT_EQ(copy.GetRow(), before);
}

} // namespace
