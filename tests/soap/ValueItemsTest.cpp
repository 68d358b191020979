// Hand-written members of the value items: text forms, emptiness, copies and binary buffers.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Holds a factory rather than an item, so each test makes, owns and may alter a fresh one.
struct ItemRow {
  const char* name;
  std::function<xsd__anyType*()> make;  // a heap item
  std::wstring text;
};

// The texts fix the format of ToString: six decimals for double and float, plain digits for
// integers, 1 or 0 for booleans and no text for binary data. A byte that is not valid UTF-8, such
// as the lone FF after "a", becomes one replacement character.
std::vector<ItemRow> ItemRows()
{
  return {
      {"anyType", [] { return new xsd__anyType; }, L""},
      {"anySimpleType", [] { return new xsd__anySimpleType; }, L""},
      {"string", [] { return new xsd__string_(L"a\u00e9"); }, L"a\u00e9"},
      {"cstring as UTF-8", [] { return new xsd__cstring_(std::string("caf\xC3\xA9")); }, L"caf\u00e9"},
      {"cstring invalid UTF-8", [] { return new xsd__cstring_(std::string("a\xFF")); }, L"a\uFFFD"},
      {"double", [] { return new xsd__double_(2.0); }, L"2.000000"},
      {"negative double", [] { return new xsd__double_(-0.25); }, L"-0.250000"},
      {"float", [] { return new xsd__float_(1.5f); }, L"1.500000"},
      {"int", [] { return new xsd__int_(-7); }, L"-7"},
      {"large int, no grouping", [] { return new xsd__int_(1234567); }, L"1234567"},
      {"true", [] { return new xsd__boolean_(true); }, L"1"},
      {"false", [] { return new xsd__boolean_(false); }, L"0"},
      {"dateTime", [] { return new xsd__dateTime_(std::string("2024-01-02T03:04:05Z")); }, L"2024-01-02T03:04:05Z"},
      {"date", [] { return new xsd__date_(std::string("2024-01-02")); }, L"2024-01-02"},
      {"time", [] { return new xsd__time_(std::string("03:04:05")); }, L"03:04:05"},
      {"base64", [] { return new xsd__base64Binary_; }, L""},
      {"empty", [] { return new vys__empty; }, L""},
  };
}

TEST(ValueItems, ToStringAndIsEmptyPerClass)
{
  for (const ItemRow& row : ItemRows()) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<xsd__anyType> item(row.make());
    EXPECT_EQ(item->ToString(), row.text);
    // typeid on the dereferenced pointer gives the item's real class. An item without text, such
    // as a base64 one, is therefore still not empty; the placeholder class alone is.
    EXPECT_EQ(item->IsEmpty(), typeid(*item) == typeid(vys__empty));
  }
}

TEST(ValueItems, DefaultConstructorsStartEmpty)
{
  EXPECT_EQ(xsd__int_().__item, 0);
  EXPECT_FALSE(xsd__boolean_().__item);
  EXPECT_EQ(xsd__double_().ToString(), L"0.000000");
  EXPECT_TRUE(xsd__string_().__item.empty());
  // An item built by its constructor belongs to no context, which marks it as a heap item.
  EXPECT_EQ(xsd__int_(3).soap, nullptr);
}

TEST(ValueItems, CloneCopiesTheValueOnTheHeapOrInAContext)
{
  WireContext wire;
  for (const ItemRow& row : ItemRows()) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<xsd__anyType> source(row.make());
    if (source->IsEmpty())
      continue;  // the placeholder's copy belongs with the typed arrays
    std::unique_ptr<xsd__anyType> heapCopy(source->Clone(nullptr));
    ASSERT_NE(heapCopy, nullptr);
    EXPECT_NE(heapCopy.get(), source.get());
    EXPECT_EQ(heapCopy->soap, nullptr);
    EXPECT_EQ(heapCopy->ToString(), row.text);

    // Not wrapped in a smart pointer, since the context owns this copy and would free it a second
    // time.
    xsd__anyType* contextCopy = source->Clone(wire.get());
    ASSERT_NE(contextCopy, nullptr);
    EXPECT_EQ(contextCopy->soap, wire.get());
    EXPECT_EQ(contextCopy->ToString(), row.text);
    // A simple item without value class of its own copies as a plain item.
    const std::type_info& expected = typeid(*source) == typeid(xsd__anySimpleType) ? typeid(xsd__anyType) : typeid(*source);
    EXPECT_EQ(typeid(*heapCopy), expected);
    EXPECT_EQ(typeid(*contextCopy), expected);
  }
}

TEST(ValueItems, SetUtf8ReplacesInvalidSequences)
{
  xsd__string_ text;
  text.SetUtf8("6.1.16 \xC3\xA9");
  EXPECT_EQ(text.__item, L"6.1.16 \u00e9");
  // The literal is split because the hex escape would otherwise swallow the "b" as a further
  // digit. FF yields one replacement character; E2 82, a three-byte sequence cut short, yields a
  // single one for both bytes.
  text.SetUtf8("a\xFF" "b\xE2\x82");
  EXPECT_EQ(text.__item, L"a\uFFFDb\uFFFD");
}

TEST(ValueItems, Base64CloneIsAnIndependentHeapCopy)
{
  // Includes a zero and values above 127, so a copy that stopped at a zero byte would show.
  const unsigned char bytes[] = {0, 1, 2, 254, 255};
  auto* source = new xsd__base64Binary_;
  source->SetData(bytes, 5);
  std::unique_ptr<xsd__anyType> copy(source->Clone(nullptr));
  auto* binary = dynamic_cast<xsd__base64Binary_*>(copy.get());
  ASSERT_NE(binary, nullptr);
  EXPECT_NE(binary->GetData(), source->GetData());
  // The source goes before the bytes are compared, so a copy that shared its buffer could not pass
  // unnoticed.
  delete source;
  ASSERT_EQ(binary->GetSize(), 5);
  EXPECT_EQ(std::memcmp(binary->GetData(), bytes, 5), 0);

  WireContext wire;
  xsd__base64Binary_ empty;
  std::unique_ptr<xsd__anyType> emptyCopy(empty.Clone(nullptr));
  // Cloning a value without data must work as well and give size 0.
  EXPECT_EQ(static_cast<xsd__base64Binary_*>(emptyCopy.get())->GetSize(), 0);
  auto* inContext = static_cast<xsd__base64Binary_*>(binary->Clone(wire.get()));
  EXPECT_EQ(inContext->soap, wire.get());
  ASSERT_EQ(inContext->GetSize(), 5);
  EXPECT_EQ(inContext->GetData()[3], 254);
}

TEST(ValueItems, BinaryBuffersComeFromTheContextOrTheCHeap)
{
  const unsigned char first[] = {1, 2, 3};
  const unsigned char second[] = {9, 8, 7, 6};

  // Without context the value owns a C-heap buffer, replaced by each SetData and freed with it.
  xsd__base64Binary heap;
  heap.SetData(first, 3);
  // The second block is longer than the first, so the old buffer cannot simply be filled again;
  // size and content must both follow.
  heap.SetData(second, 4);
  ASSERT_EQ(heap.__size, 4);
  EXPECT_EQ(std::memcmp(heap.__ptr, second, 4), 0);
  heap.Allocate(0);
  EXPECT_EQ(heap.__size, 0);

  // With a context every buffer is context memory: it stays with the context, which frees it.
  WireContext wire;
  {
    // The inner scope ends this value before soap_end below, so its destructor runs while the
    // context's buffers still exist.
    xsd__base64Binary inContext;
    // Set before the first SetData, because the context decides where the buffer is allocated.
    inContext.soap = wire.get();
    inContext.SetData(first, 3);
    unsigned char* firstBuffer = inContext.__ptr;
    inContext.SetData(second, 4);
    EXPECT_EQ(std::memcmp(firstBuffer, first, 3), 0) << "an earlier context buffer stays valid";
    ASSERT_EQ(inContext.__size, 4);
    EXPECT_EQ(std::memcmp(inContext.__ptr, second, 4), 0);
  }
  // Releases the context's data, including both buffers filled above; nothing may read them after
  // this.
  soap_end(wire.get());

  // A wrapper the program creates in a context keeps its bytes on the heap (the inner value has
  // no context until the wrapper is defaulted for reading).
  xsd__base64Binary_* wrapper = soap_new_xsd__base64Binary_(wire.get());
  wrapper->SetData(first, 3);
  // The wrapper has a context but its inner value does not, and it is the inner value that chooses
  // where the bytes go.
  EXPECT_EQ(wrapper->__item.soap, nullptr);
  EXPECT_EQ(wrapper->GetSize(), 3);
}

} // namespace
