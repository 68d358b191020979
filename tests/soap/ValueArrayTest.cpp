// Typed access, structure and deep copy of the protocol's value arrays, on the heap and in a context.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "soap/SoapWire.h"

namespace {

using soap_test::ManagedObjects;
using soap_test::WireContext;

/// Slots of the sample array: one item of every kind, then a null slot.
enum Slot { kInt, kBool, kString, kCString, kDouble, kFloat, kDate, kDateTime, kTime, kBase64, kEmpty, kFile, kNested, kNull, kSlots };

// The three values differ, so the GetBase64 reader can show the first and last byte apart: bytes 1
// and 3 with length 3 read as "13/3".
const unsigned char kBytes[] = {1, 2, 3};

/// Fills `array` (sized kSlots) with an item of every kind, made in the array's own domain.
void FillSample(vys__array& array)
{
  // Null for a heap array. The same pointer goes to each soap_new call below, so the items live
  // and die in the domain of the array that holds them.
  struct soap* c = array.soap;
  // Stores through GetItemSlot, so the array must already have kSlots slots. The typed casts that
  // follow a put read the item back from array.item and rely on the class just created for that
  // slot.
  auto put = [&](int slot, xsd__anyType* item) { *array.GetItemSlot(slot) = item; };
  put(kInt, soap_new_xsd__int_(c));
  static_cast<xsd__int_*>(array.item[kInt])->__item = 7;
  put(kBool, soap_new_xsd__boolean_(c));
  static_cast<xsd__boolean_*>(array.item[kBool])->__item = true;
  put(kString, soap_new_xsd__string_(c));
  static_cast<xsd__string_*>(array.item[kString])->__item = L"wide";
  put(kCString, soap_new_xsd__cstring_(c));
  static_cast<xsd__cstring_*>(array.item[kCString])->__item = "narrow";
  put(kDouble, soap_new_xsd__double_(c));
  static_cast<xsd__double_*>(array.item[kDouble])->__item = 2.5;
  put(kFloat, soap_new_xsd__float_(c));
  static_cast<xsd__float_*>(array.item[kFloat])->__item = 1.5f;
  put(kDate, soap_new_xsd__date_(c));
  static_cast<xsd__date_*>(array.item[kDate])->__item = "2024-01-02";
  put(kDateTime, soap_new_xsd__dateTime_(c));
  static_cast<xsd__dateTime_*>(array.item[kDateTime])->__item = "2024-01-02T03:04:05Z";
  put(kTime, soap_new_xsd__time_(c));
  static_cast<xsd__time_*>(array.item[kTime])->__item = "03:04:05";
  put(kBase64, soap_new_xsd__base64Binary_(c));
  static_cast<xsd__base64Binary_*>(array.item[kBase64])->SetData(kBytes, 3);
  put(kEmpty, soap_new_vys__empty(c));
  auto* file = soap_new_vys__attachedDataFile(c);
  file->SetName(L"f.indd");
  put(kFile, file);
  // The nested array needs its one slot before SetInt, because the typed setters ignore an index
  // outside the array. Its 9 is what the GetArray reader looks for.
  auto* nested = soap_new_vys__array(c);
  nested->Resize(1);
  nested->SetInt(0, 9);
  put(kNested, nested);
  // The null slot comes last, so a loop that stops before kNull covers exactly the slots that hold
  // an item.
  put(kNull, nullptr);
}

/// Each case runs on a heap array (param false) and on an array of a context (param true).
class ValueArrayTest : public ::testing::TestWithParam<bool> {
 protected:
  // Null selects the heap in the soap_new functions and in Clone, so a check of an item's soap
  // pointer against Context() holds in both runs.
  struct soap* Context() const { return GetParam() ? wire_.get() : nullptr; }

  /// A new array of n null slots in the test's domain, deleted with the test when on the heap.
  vys__array* NewArray(int n)
  {
    vys__array* array = soap_new_vys__array(Context());
    array->Resize(n);
    // A heap array has no context to free it, so the fixture takes it. A context array belongs to
    // its context and must stay out of this list, or it would be deleted twice.
    if (!GetParam())
      heap_.emplace_back(array);
    return array;
  }

  // Gives a fresh array at each call, so a test that overwrites items in one sample starts again
  // from known values with the next.
  vys__array* Sample()
  {
    vys__array* array = NewArray(kSlots);
    FillSample(*array);
    return array;
  }

  // Built in the heap run too, where Context() passes null instead. Members are destroyed in
  // reverse order, so the heap arrays go before the context.
  WireContext wire_;
  std::vector<std::unique_ptr<vys__array>> heap_;
};

// Bool() yields false and true, and the generator names them, so a failure reads for instance as
// Domains/ValueArrayTest.CloneIsDeepAndSharesNothing/Heap.
INSTANTIATE_TEST_SUITE_P(Domains, ValueArrayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Context" : "Heap"; });

/// One typed reader: the slot whose item qualifies, its value there and the value otherwise, all
/// rendered as text.
struct Reader {
  const char* name;
  int qualifying;
  std::function<std::string(const vys__array&, int)> read;
  std::string value;
  // Expected at each slot of another kind, at the null slot and just outside the array.
  std::string otherwise;
};

// Turns each wide character into one char, which is right for the ASCII texts compared here but
// would mangle others.
std::string Text(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Rendering each result as text lets readers of different return types share one loop. Float, time
// and empty have no reader of their own here but still count as foreign slots: GetDouble at the
// float slot must give 0, not a widened 1.5, and GetString must not convert the narrow string.
std::vector<Reader> Readers()
{
  return {
      {"GetInt", kInt, [](const vys__array& a, int i) { return std::to_string(a.GetInt(i)); }, "7", "0"},
      {"GetBool", kBool, [](const vys__array& a, int i) { return std::to_string(a.GetBool(i)); }, "1", "0"},
      {"GetString", kString, [](const vys__array& a, int i) { return Text(a.GetString(i)); }, "wide", ""},
      {"GetCString", kCString, [](const vys__array& a, int i) { return a.GetCString(i); }, "narrow", ""},
      {"GetDate", kDate, [](const vys__array& a, int i) { return a.GetDate(i); }, "2024-01-02", ""},
      {"GetDateTime", kDateTime, [](const vys__array& a, int i) { return a.GetDateTime(i); },
       "2024-01-02T03:04:05Z", ""},
      {"GetDouble", kDouble, [](const vys__array& a, int i) { return std::to_string(a.GetDouble(i)); },
       std::to_string(2.5), std::to_string(0.0)},
      {"GetBase64", kBase64,
       [](const vys__array& a, int i) {
         // Starts at a value no reader should leave behind: "null/0" then shows that GetBase64
         // itself resets the length, while an untouched one would read "null/99".
         int length = 99;
         const unsigned char* bytes = a.GetBase64(i, length);
         if (bytes == nullptr)
           return "null/" + std::to_string(length);
         return std::to_string(bytes[0]) + std::to_string(bytes[2]) + "/" + std::to_string(length);
       },
       "13/3", "null/0"},
      {"GetAttachedFile", kFile,
       [](const vys__array& a, int i) { return a.GetAttachedFile(i) != nullptr ? Text(a.GetAttachedFile(i)->mName) : "null"; },
       "f.indd", "null"},
      {"GetAttachedFileName", kFile, [](const vys__array& a, int i) { return Text(a.GetAttachedFileName(i)); },
       "f.indd", ""},
      {"GetArray", kNested,
       [](const vys__array& a, int i) { return a.GetArray(i) != nullptr ? std::to_string(a.GetArray(i)->GetInt(0)) : "null"; },
       "9", "null"},
  };
}

TEST_P(ValueArrayTest, ReadersAnswerTheirKindOnlyAndNeverChangeTheArray)
{
  vys__array* array = Sample();
  // Keeps the pointers rather than the values, so the comparison after the loops also notices an
  // item replaced by an equal one or a null slot filled by a read.
  std::vector<xsd__anyType*> before(array->item, array->item + kSlots);
  for (const Reader& reader : Readers()) {
    // Goes one step past both ends: with 14 slots the indexes run from -1 to 14, and the two outer
    // ones must give the fallback value.
    for (int slot = -1; slot <= kSlots; ++slot) {
      const std::string expected = slot == reader.qualifying ? reader.value : reader.otherwise;
      EXPECT_EQ(reader.read(*array, slot), expected) << reader.name << " at " << slot;
    }
  }
  EXPECT_EQ(std::vector<xsd__anyType*>(array->item, array->item + kSlots), before);
  EXPECT_EQ(array->__sizeitem, kSlots);
}

TEST_P(ValueArrayTest, GetItemAnswersAnyKindAndNullOutsideOrOnANullSlot)
{
  vys__array* array = Sample();
  // Compares pointers: GetItem hands out the stored item itself, whatever its class, and not a
  // copy.
  for (int slot = 0; slot < kNull; ++slot)
    EXPECT_EQ(array->GetItem(slot), array->item[slot]) << slot;
  EXPECT_EQ(array->GetItem(kNull), nullptr);
  EXPECT_EQ(array->GetItem(-1), nullptr);
  EXPECT_EQ(array->GetItem(kSlots), nullptr);
  // A placeholder item is not the same as a null slot: GetItem returns an object here, and that
  // object reports itself empty.
  EXPECT_TRUE(array->GetItem(kEmpty)->IsEmpty());
  EXPECT_FALSE(array->GetItem(kInt)->IsEmpty());
}

/// One typed writer: the slot holding its own kind, a write, and the check of the value written.
struct Writer {
  const char* name;
  int ownSlot;
  // The type the slot must have after this writer has replaced an item of another kind.
  long typeId;
  std::function<void(vys__array&, int)> write;
  std::function<bool(const vys__array&, int)> holdsValue;
};

// The values written differ from those of the sample, such as -4 against 7 and false against true,
// so a writer that does nothing cannot pass. The SetBool check reads the item directly, because
// GetBool also answers false when the slot holds no boolean.
std::vector<Writer> Writers()
{
  // Static, because the lambdas use it without a capture and run after this function has returned.
  static const unsigned char written[] = {9, 8};
  return {
      {"SetInt", kInt, SOAP_TYPE_xsd__int_, [](vys__array& a, int i) { a.SetInt(i, -4); },
       [](const vys__array& a, int i) { return a.GetInt(i) == -4; }},
      {"SetBool", kBool, SOAP_TYPE_xsd__boolean_, [](vys__array& a, int i) { a.SetBool(i, false); },
       [](const vys__array& a, int i) { return !static_cast<xsd__boolean_*>(a.GetItem(i))->__item; }},
      {"SetString", kString, SOAP_TYPE_xsd__string_, [](vys__array& a, int i) { a.SetString(i, L"neu"); },
       [](const vys__array& a, int i) { return a.GetString(i) == L"neu"; }},
      {"SetCString", kCString, SOAP_TYPE_xsd__cstring_, [](vys__array& a, int i) { a.SetCString(i, "n"); },
       [](const vys__array& a, int i) { return a.GetCString(i) == "n"; }},
      {"SetDate", kDate, SOAP_TYPE_xsd__date_, [](vys__array& a, int i) { a.SetDate(i, "1999-12-31"); },
       [](const vys__array& a, int i) { return a.GetDate(i) == "1999-12-31"; }},
      {"SetDouble", kDouble, SOAP_TYPE_xsd__double_, [](vys__array& a, int i) { a.SetDouble(i, -0.25); },
       [](const vys__array& a, int i) { return a.GetDouble(i) == -0.25; }},
      {"SetFloat", kFloat, SOAP_TYPE_xsd__float_, [](vys__array& a, int i) { a.SetFloat(i, 4.5f); },
       [](const vys__array& a, int i) { return static_cast<xsd__float_*>(a.GetItem(i))->__item == 4.5f; }},
      {"SetBase64", kBase64, SOAP_TYPE_xsd__base64Binary_, [](vys__array& a, int i) { a.SetBase64(i, written, 2); },
       [](const vys__array& a, int i) {
         int length = 0;
         const unsigned char* bytes = a.GetBase64(i, length);
         // The length is tested first, so a null result with length 0 is not dereferenced. A
         // pointer other than the source array shows that SetBase64 copied the bytes.
         return length == 2 && bytes != written && bytes[0] == 9 && bytes[1] == 8;
       }},
  };
}

TEST_P(ValueArrayTest, SameKindWritersOverwriteInPlaceOtherWritersReplaceTheItem)
{
  for (const Writer& writer : Writers()) {
    vys__array* array = Sample();
    // Remembered to tell an overwrite in place, which keeps this pointer valid for others holding
    // it, from a replacement.
    xsd__anyType* own = array->item[writer.ownSlot];
    writer.write(*array, writer.ownSlot);
    EXPECT_EQ(array->item[writer.ownSlot], own) << writer.name << ": same item kept";
    EXPECT_TRUE(writer.holdsValue(*array, writer.ownSlot)) << writer.name;

    // Picks a slot of a foreign kind for each writer: the string slot for all but SetString, which
    // gets the int slot.
    const int other = writer.ownSlot == kString ? kInt : kString;
    writer.write(*array, other);
    ASSERT_NE(array->item[other], nullptr) << writer.name;
    EXPECT_EQ(array->item[other]->soap_type(), writer.typeId) << writer.name;
    EXPECT_EQ(array->item[other]->soap, Context()) << writer.name << ": made in the array's domain";
    EXPECT_TRUE(writer.holdsValue(*array, other)) << writer.name;
    // After a foreign write the old "wide" must be gone, so GetString falls back to empty text.
    // For SetString the slot is the former int slot, which now reads "neu".
    EXPECT_EQ(array->GetString(other), writer.ownSlot == kString ? L"neu" : L"") << writer.name;

    writer.write(*array, kNull);
    EXPECT_TRUE(writer.holdsValue(*array, kNull)) << writer.name << ": a null slot gets an item";
    // One index before the array and one after it: both writes must be dropped, since growing is
    // left to calls such as Resize and Append.
    writer.write(*array, -1);
    writer.write(*array, kSlots);
    EXPECT_EQ(array->__sizeitem, kSlots) << writer.name << ": writers never grow the array";
  }
}

TEST_P(ValueArrayTest, SetStringOfTheItemsOwnTextKeepsIt)
{
  vys__array* array = Sample();
  const auto* item = static_cast<xsd__string_*>(array->item[kString]);
  // The argument refers to the string inside the item being written. A setter that cleared or
  // deleted the item before copying would read its own destroyed text.
  array->SetString(kString, item->__item);
  EXPECT_EQ(array->GetString(kString), L"wide");
}

TEST_P(ValueArrayTest, ResizeKeepsTheSurvivorsAndFillEmptyFillsOnlyTheNewSlots)
{
  vys__array* array = NewArray(5);
  for (int k = 0; k < 5; ++k)
    array->SetInt(k, k + 10);
  xsd__anyType* first = array->item[0];
  // Counted once the five items exist, so the cut below is the one change measured. The heap run
  // has no managed list to count and does not use the number.
  const int managed = GetParam() ? ManagedObjects(Context()) : 0;
  // Cuts the items 13 and 14. Index 2 still reads 12, while index 3 is now outside and reads 0.
  array->Resize(3);
  ASSERT_EQ(array->__sizeitem, 3);
  EXPECT_EQ(array->item[0], first);
  EXPECT_EQ(array->GetInt(2), 12);
  EXPECT_EQ(array->GetInt(3), 0);
  if (GetParam()) {
    EXPECT_EQ(ManagedObjects(Context()), managed - 2) << "cut items leave the context";
  }

  vys__array* grown = NewArray(3);
  for (int k = 0; k < 3; ++k)
    grown->SetInt(k, k);
  const std::vector<xsd__anyType*> kept(grown->item, grown->item + 3);
  // Growing alone leaves the new slots null; placeholders appear with FillEmpty, which must not
  // touch the three items already there.
  grown->Resize(5);
  ASSERT_EQ(grown->__sizeitem, 5);
  EXPECT_EQ(grown->item[3], nullptr);
  EXPECT_EQ(grown->item[4], nullptr);
  grown->FillEmpty();
  EXPECT_EQ(std::vector<xsd__anyType*>(grown->item, grown->item + 3), kept);
  for (int k : {3, 4}) {
    ASSERT_NE(grown->item[k], nullptr);
    EXPECT_TRUE(grown->item[k]->IsEmpty());
    EXPECT_EQ(grown->item[k]->soap, Context());
  }
}

TEST_P(ValueArrayTest, FillEmptyFillsEveryNullSlotAndLeavesItemsAlone)
{
  vys__array* array = NewArray(3);
  // Places the item between two null slots, so FillEmpty has to work on gaps before and after it,
  // not just at the end.
  array->SetInt(1, 5);
  xsd__anyType* kept = array->item[1];
  array->FillEmpty();
  EXPECT_TRUE(array->item[0]->IsEmpty());
  EXPECT_EQ(array->item[1], kept);
  EXPECT_TRUE(array->item[2]->IsEmpty());
}

TEST_P(ValueArrayTest, AppendStoresAnItemOfItsOwnContextAndCopiesAnyOther)
{
  vys__array* array = NewArray(1);
  array->SetInt(0, 1);

  auto* heapItem = new xsd__string_(L"heap");
  array->Append(heapItem);
  ASSERT_EQ(array->__sizeitem, 2);
  EXPECT_NE(array->item[1], heapItem);
  EXPECT_EQ(array->item[1]->soap, Context());
  // Deleting the original before the text is read shows that the array holds its own copy. A heap
  // array copies a heap item too, so the caller keeps ownership in both runs.
  delete heapItem;
  EXPECT_EQ(array->GetString(1), L"heap") << "the caller's item was copied";
  EXPECT_EQ(array->GetInt(0), 1);

  // This context dies at the end of the test, before the fixture's array does. Had Append stored
  // the foreign item itself, the array would be left with a dangling pointer.
  WireContext other;
  xsd__int_* foreign = soap_new_xsd__int_(other.get());
  foreign->__item = 3;
  array->Append(foreign);
  EXPECT_NE(array->item[2], foreign);
  EXPECT_EQ(array->GetInt(2), 3);

  // The heap run has no context of its own, so storing without a copy can be seen in the context
  // run alone. Three items precede this one, hence index 3.
  if (GetParam()) {
    xsd__int_* own = soap_new_xsd__int_(Context());
    array->Append(own);
    EXPECT_EQ(array->item[3], own) << "an item of the array's own context is stored itself";
  }
}

TEST_P(ValueArrayTest, CloneIsDeepAndSharesNothing)
{
  vys__array* source = NewArray(3);
  // Creates the list in null slot 0. Slot 1 stays null and slot 2 gets a text, so the copy has to
  // handle a nested array, a gap and a plain item.
  vys__array* nested = source->GetOrCreateArray(0);
  nested->Resize(1);
  nested->SetString(0, L"inner");
  source->SetString(2, L"text");

  WireContext target;
  // The cast gives both list elements the same type, which the range needs; a bare nullptr would
  // not compile beside the context pointer.
  for (struct soap* context : {static_cast<struct soap*>(nullptr), target.get()}) {
    std::unique_ptr<vys__array> heapCopy;
    auto* copy = static_cast<vys__array*>(source->Clone(context));
    // A heap copy has to be deleted by the test, while the other copy belongs to the target
    // context.
    if (context == nullptr)
      heapCopy.reset(copy);
    ASSERT_EQ(copy->__sizeitem, 3);
    EXPECT_EQ(copy->soap, context);
    ASSERT_NE(copy->GetArray(0), nullptr);
    EXPECT_NE(copy->GetArray(0), nested);
    EXPECT_EQ(copy->GetArray(0)->soap, context);
    EXPECT_NE(copy->GetArray(0)->item[0], nested->item[0]);
    EXPECT_EQ(copy->GetArray(0)->GetString(0), L"inner");
    EXPECT_EQ(copy->item[1], nullptr);
    EXPECT_NE(copy->item[2], source->item[2]);
    EXPECT_EQ(copy->item[2]->soap, context);
    EXPECT_EQ(copy->GetString(2), L"text");
    // The slot already holds a string, so this overwrites in place. If the copy shared the item,
    // the source would read "changed" too.
    copy->SetString(2, L"changed");
    EXPECT_EQ(source->GetString(2), L"text");
  }
}

TEST_P(ValueArrayTest, GetOrCreateArrayReplacesAnotherItemAndAppendIntFillsTheList)
{
  vys__array* array = NewArray(3);
  array->SetInt(0, 5);
  // The int in slot 0 gives way to an empty list, so the later GetInt(0) falls back to 0.
  vys__array* list = array->GetOrCreateArray(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(array->GetArray(0), list);
  EXPECT_EQ(list->__sizeitem, 0);
  EXPECT_EQ(list->soap, Context());
  EXPECT_EQ(array->GetInt(0), 0);
  EXPECT_EQ(array->GetOrCreateArray(0), list) << "an existing list is returned as it is";
  // An index one past the end yields null instead of growing the array, so callers must check the
  // result.
  EXPECT_EQ(array->GetOrCreateArray(3), nullptr);

  // Slot 1 is null: the first call creates the list there and the second adds to the same one,
  // giving 41 and 42.
  array->AppendInt(1, 41);
  array->AppendInt(1, 42);
  vys__array* ids = array->GetArray(1);
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->__sizeitem, 2);
  EXPECT_EQ(ids->GetInt(0), 41);
  EXPECT_EQ(ids->GetInt(1), 42);
  EXPECT_EQ(ids->item[1]->soap, Context());
}

TEST_P(ValueArrayTest, SetArrayStoresAnArrayOfItsOwnContextAndCopiesAnyOther)
{
  vys__array* array = NewArray(2);
  array->SetString(0, L"old");

  auto heapList = std::make_unique<vys__array>();
  heapList->Resize(1);
  heapList->SetInt(0, 8);
  array->SetArray(0, heapList.get());
  ASSERT_NE(array->GetArray(0), nullptr);
  EXPECT_NE(array->GetArray(0), heapList.get());
  // Frees the caller's list first, so the 8 read next can come from a copy alone.
  heapList.reset();
  EXPECT_EQ(array->GetArray(0)->GetInt(0), 8);
  EXPECT_EQ(array->GetString(0), L"");

  if (GetParam()) {
    vys__array* own = soap_new_vys__array(Context());
    array->SetArray(1, own);
    EXPECT_EQ(array->GetArray(1), own);
  }
}

TEST_P(ValueArrayTest, SetItemStoresAHeapCopyAndIgnoresAnIndexOutOfRange)
{
  vys__array* array = NewArray(2);
  // Lives on the stack, so the array must neither keep its address nor delete it.
  xsd__string_ value(L"v");
  array->SetItem(1, &value);
  ASSERT_NE(array->item[1], nullptr);
  EXPECT_NE(array->item[1], &value);
  EXPECT_EQ(array->item[1]->soap, nullptr) << "always a heap copy";
  EXPECT_EQ(array->GetString(1), L"v");
  array->SetItem(2, &value);
  array->SetItem(-1, &value);
  EXPECT_EQ(array->__sizeitem, 2);
  // The context does not release a heap copy: take it out again.
  vys__array::DeleteItem(array->item[1]);
  // Clears the slot after the delete, so no later release of the array meets the deleted item
  // again.
  array->item[1] = nullptr;
}

TEST(ValueArray, DeleteItemRemovesAContextItemFromItsContextAndDeletesAHeapItem)
{
  WireContext wire;
  xsd__int_* item = soap_new_xsd__int_(wire.get());
  const int managed = ManagedObjects(wire.get());
  vys__array::DeleteItem(item);
  EXPECT_EQ(ManagedObjects(wire.get()), managed - 1);
  // These last two calls carry no expectation: they pass by completing, with a heap item that has
  // no context and with null, which is accepted.
  vys__array::DeleteItem(new xsd__int_(3));
  vys__array::DeleteItem(nullptr);
}

TEST(ValueArray, EmptyItemClonesIntoTheGivenDomain)
{
  WireContext wire;
  vys__empty empty;
  // The heap copy is owned here; the copy made in the context below is left for the context to
  // free.
  std::unique_ptr<xsd__anyType> heap(empty.Clone(nullptr));
  EXPECT_EQ(heap->soap_type(), SOAP_TYPE_vys__empty);
  EXPECT_TRUE(heap->IsEmpty());
  xsd__anyType* managed = empty.Clone(wire.get());
  EXPECT_EQ(managed->soap, wire.get());
  EXPECT_TRUE(managed->IsEmpty());
}

} // namespace
