// The record base: the numbered field family, sharing and copying rows, list rows and completed rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoEILayout.h"
#include "soap/Commands/SDInfoPages.h"
#include "soap/Commands/SDObject.h"
#include "soap/Commands/SoapData.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Lists the indexes 0 to 44 once and applies the given macro to each, so one line below expands to
// 45 accessor calls. The list, the row size and the loop bounds have to change together.
#define ZEL_FOR_EACH_FIELD(X)                                                                       \
  X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) \
  X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33)  \
  X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44)

// The accessors are separate methods per index, so a single one could be wired to the wrong slot.
// Storing a different value in each, 1017 in field 17 for instance, and comparing with the raw row
// exposes a swapped setter or getter.
TEST(SoapData, EveryNumberedAccessorReachesItsOwnIndex)
{
  SoapData record(45, nullptr);
  vys__array* row = record.GetRow();
#define SET_INT(K) record.SetIntField##K(1000 + K);
  ZEL_FOR_EACH_FIELD(SET_INT)
#undef SET_INT
#define GET_INT(K) record.GetIntField##K(),
  const std::vector<int> ints = {ZEL_FOR_EACH_FIELD(GET_INT)};
#undef GET_INT
  // Stops the test if the macro list and the count disagree, since the loop below indexes without
  // a check.
  ASSERT_EQ(ints.size(), 45u);
  for (int k = 0; k < 45; ++k) {
    EXPECT_EQ(row->GetInt(k), 1000 + k) << k;
    EXPECT_EQ(ints[k], 1000 + k) << k;
  }

#define SET_STRING(K) record.SetStringField##K(std::to_wstring(K));
  ZEL_FOR_EACH_FIELD(SET_STRING)
#undef SET_STRING
#define GET_STRING(K) record.GetStringField##K(),
  const std::vector<std::wstring> strings = {ZEL_FOR_EACH_FIELD(GET_STRING)};
#undef GET_STRING
// The slots now hold strings, so the int getters must give 0 even though a text such as L"17"
// looks like a number: a type mismatch is never converted.
#define GET_INT_AGAIN(K) record.GetIntField##K(),
  const std::vector<int> replaced = {ZEL_FOR_EACH_FIELD(GET_INT_AGAIN)};
#undef GET_INT_AGAIN
  for (int k = 0; k < 45; ++k) {
    EXPECT_EQ(row->GetString(k), std::to_wstring(k)) << k;
    EXPECT_EQ(strings[k], std::to_wstring(k)) << k;
    EXPECT_EQ(replaced[k], 0) << k;
  }
}

TEST(SoapData, TypedAccessorsOfEveryKindForwardToTheRow)
{
  SoapData record(8, nullptr);
  record.SetBoolField0(true);
  record.SetCStringField1("narrow");
  record.SetDoubleField2(1.25);
  // The date is a local object. The record has to store a copy, which the pointer comparison below
  // checks; keeping this address would leave the row pointing into the stack.
  xsd__date_ date("2024-05-06");
  record.SetItemField3(&date);
  record.GetRow()->SetBase64(4, reinterpret_cast<const unsigned char*>("ab"), 2);
  record.GetRow()->GetOrCreateArray(5)->Resize(3);
  record.SetIntField6(6);

  EXPECT_TRUE(record.GetBoolField0());
  EXPECT_EQ(record.GetCStringField1(), "narrow");
  EXPECT_EQ(record.GetDoubleField2(), 1.25);
  EXPECT_EQ(record.GetDateField3(), "2024-05-06");
  EXPECT_NE(record.GetItemField3(), &date);
  int length = 0;
  ASSERT_NE(record.GetBase64Field4(length), nullptr);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(record.GetListCount5(), 3);
  // A list count is the length of the nested array, and a field of another type, such as the int
  // in 6, counts as 0.
  EXPECT_EQ(record.GetListCount6(), 0);
  EXPECT_EQ(record.GetArrayField5(), record.GetRow()->GetArray(5));
  EXPECT_EQ(record.GetDateTimeField3(), "");
  EXPECT_EQ(record.GetFileNameField6(), L"");
  EXPECT_EQ(record.GetIntField7(), 0) << "an unset field reads 0";
  EXPECT_EQ(record.GetIntField44(), 0) << "an index past the row reads 0";
  record.SetIntField44(3);
  EXPECT_EQ(record.GetFieldCount(), 8) << "setters past the row do nothing";

  // A record may have no row at all. Getters then give defaults, completion gives null and setters
  // do nothing.
  SoapData empty(nullptr);
  EXPECT_EQ(empty.GetIntField0(), 0);
  EXPECT_EQ(empty.GetCompleteRow(), nullptr);
  empty.SetIntField0(1);
}

// Who owns the source row decides what assignment does. A context row is shared, pointer and
// context both; a heap row is duplicated, so that each record has its own.
TEST(SoapData, AssignmentSharesAContextRowAndCopiesAHeapRow)
{
  WireContext wire;
  SoapData inContext(3, wire.get());
  inContext.SetIntField0(1);
  SoapData sharing(1, nullptr);
  sharing = inContext;
  EXPECT_EQ(sharing.GetRow(), inContext.GetRow());
  EXPECT_EQ(sharing.GetContext(), wire.get());

  SoapData heap(3, nullptr);
  heap.SetIntField0(1);
  // This record starts out in a context. Taking over a heap row must also reset its context to
  // null, or the new row would count as owned by the context.
  SoapData copy(3, wire.get());
  copy = heap;
  ASSERT_NE(copy.GetRow(), nullptr);
  EXPECT_NE(copy.GetRow(), heap.GetRow());
  EXPECT_EQ(copy.GetContext(), nullptr);
  copy.SetIntField0(2);
  EXPECT_EQ(heap.GetIntField0(), 1);
  EXPECT_EQ(copy.GetIntField0(), 2);

  SoapData constructed(heap);
  EXPECT_NE(constructed.GetRow(), heap.GetRow());
  EXPECT_EQ(constructed.GetIntField0(), 1);

  vys__array* own = heap.GetRow();
  // Assigning a record to itself must keep the row; freeing the old row before copying would read
  // freed memory.
  SoapData& self = heap;
  heap = self;
  EXPECT_EQ(heap.GetRow(), own);
  EXPECT_EQ(heap.GetIntField0(), 1);
}

TEST(SoapData, ACompletedInfoEIHas22SlotsWithEmptiesBesideTheIdAndANewObjectReads14At3)
{
  SDInfoEI item;
  item.SetIntField0(17);
  vys__array* row = item.GetCompleteRow();
  ASSERT_EQ(row->__sizeitem, 22);
  EXPECT_EQ(row->item[0]->soap_type(), SOAP_TYPE_xsd__int_);
  for (int k = 1; k < 22; ++k)
    EXPECT_TRUE(row->item[k]->IsEmpty()) << k;

  // Both constructors, with and without a context, have to preset field 3.
  EXPECT_EQ(SDObject().GetIntField3(), 14);
  WireContext wire;
  EXPECT_EQ(SDObject(wire.get()).GetIntField3(), 14);
}

// Appending stores a completed copy: the same layout object is reused with 5 and then 6, and each
// list row keeps its own value. Slot 7, never set, shows up as an explicit empty.
TEST(SoapData, AppendedListRowsAreCompletedCopies)
{
  SDInfoEI item;
  SDInfoEILayout layout;
  layout.SetIntField1(5);
  item.AddLayout(layout);
  layout.SetIntField1(6);
  item.AddLayout(layout);
  ASSERT_EQ(item.GetListCount21(), 2);
  vys__array* first = item.GetArrayField21()->GetArray(0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, layout.GetRow());
  EXPECT_EQ(first->__sizeitem, 8);
  EXPECT_TRUE(first->item[7]->IsEmpty());
  EXPECT_EQ(first->GetInt(1), 5);
  EXPECT_EQ(item.GetArrayField21()->GetArray(1)->GetInt(1), 6);
}

// Sends a completed row through XML and back. The empties hold the places of unset fields, so that
// field 19 is still at index 19 after reading.
TEST(SoapData, ARowWrittenThroughTheGeneratedCodeKeepsEveryFieldAtItsIndex)
{
  SDInfoPages page;
  page.SetIntField0(101);
  page.SetIntField7(107);
  // The argument is not stored as given: 2 reads back as 3 from field 17.
  page.SetPageSide(2);
  page.SetStringField19(L"nineteen");
  vys__array* params = new vys__array;
  params->Resize(1);
  params->SetItem(0, page.GetCompleteRow());

  WireContext wire;
  vys__CRequest request;
  request.mParams = params;
  nskel__ExecCommand out;
  out.command = &request;
  const std::string xml = SOAP_TEST_WRITE(wire, nskel__ExecCommand, out, "nskel:ExecCommand");
  ASSERT_FALSE(xml.empty());
  nskel__ExecCommand in;
  ASSERT_EQ(SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand"), SOAP_OK) << xml;
  ASSERT_NE(in.command, nullptr);
  ASSERT_NE(in.command->mParams, nullptr);
  const vys__array* back = in.command->mParams->GetArray(0);
  ASSERT_NE(back, nullptr) << xml;
  ASSERT_EQ(back->__sizeitem, 20);
  // The record constructor takes a non-const row, hence the cast; the record itself is const and
  // is only read.
  const SDInfoPages read(const_cast<vys__array*>(back));
  EXPECT_EQ(read.GetIntField0(), 101);
  EXPECT_EQ(read.GetIntField7(), 107);
  EXPECT_EQ(read.GetIntField17(), 3);
  EXPECT_EQ(read.GetStringField19(), L"nineteen");
  for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18})
    EXPECT_EQ(back->item[k]->soap_type(), SOAP_TYPE_vys__empty) << k;
}

} // namespace
