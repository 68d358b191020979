// Sizing a command's response data: kept and cut items, a missing array made in the response's
// context, and the error without a response.

#include <gtest/gtest.h>

#include <string>

#include "common/VySoapException.h"
#include "soap/Commands/SCMakeDocumentPDF.h"
#include "soap/Commands/SoapCommand.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// One row of the sizing table. A before of -1 leaves mData unset, and inContext decides whether
// the response and its array are made in a soap context or with a null one.
struct SizingCase {
  const char* name;
  int before;  ///< items of mData before the call; -1 for no mData
  int count;
  bool inContext;
};

const SizingCase kSizingCases[] = {
    {"MissingToThreeOnTheHeap", -1, 3, false},
    {"MissingToThreeInAContext", -1, 3, true},
    {"FiveToTwoOnTheHeap", 5, 2, false},
    {"FiveToTwoInAContext", 5, 2, true},
    {"SameSizeKeepsItsItems", 4, 4, false},
    {"TwoToSixGrows", 2, 6, true},
    {"ThreeToNone", 3, 0, false},
};

class AllocateResMembers : public testing::TestWithParam<SizingCase> {};

TEST_P(AllocateResMembers, KeepsWhatFitsAndLeavesNewItemsNull)
{
  const SizingCase& row = GetParam();
  WireContext wire;
  // gSOAP's soap_new functions use plain new when the context is null, so the heap rows expect a
  // null soap pointer in the array too.
  struct soap* context = row.inContext ? wire.get() : nullptr;
  vys__CResponseData* response = soap_new_vys__CResponseData(context);
  if (row.before >= 0) {
    response->mData = soap_new_vys__array(context);
    response->mData->Resize(row.before);
    // The values 100, 101 and so on tie each item to its index, so a moved item would show.
    for (int i = 0; i < row.before; ++i)
      response->mData->SetInt(i, 100 + i);
  }
  {
    SCMakeDocumentPDF command;
    command.SetResponse(response);
    command.AllocateResMembers(row.count);
    // ASSERT stops the test here because the lines below dereference mData.
    ASSERT_NE(response->mData, nullptr);
    EXPECT_EQ(response->mData->soap, context) << "the array belongs where its response does";
    ASSERT_EQ(response->mData->__sizeitem, row.count);
    // TwoToSixGrows expects 100 and 101 at 0 and 1, and null at 2 to 5. With before at -1 every
    // item must be null.
    for (int i = 0; i < row.count; ++i) {
      if (i < row.before) {
        EXPECT_EQ(response->mData->GetInt(i), 100 + i) << "item " << i << " kept";
      } else {
        EXPECT_EQ(response->mData->GetItem(i), nullptr) << "item " << i << " stays null until written";
      }
    }
    // ThreeToNone leaves no item for the writer to fill, so it skips this step.
    if (row.count > 0) {
      command.SetPdfFilename(L"page.pdf");
      EXPECT_EQ(command.GetPdfFilename(), L"page.pdf") << "a sized array takes the result writers";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, AllocateResMembers, testing::ValuesIn(kSizingCases),
                         [](const testing::TestParamInfo<SizingCase>& info) { return std::string(info.param.name); });

// SetResponse is not called, so the command has no response to size when AllocateResMembers runs.
TEST(AllocateResMembersWithoutResponse, ThrowsCode36WithItsText)
{
  SCMakeDocumentPDF command;
  try {
    command.AllocateResMembers(2);
    FAIL() << "no exception";
  } catch (const VySoapException& error) {
    EXPECT_EQ(error.GetCode(), 36);
    EXPECT_STREQ(error.what(), "ZelDev: Response data is null.");
    EXPECT_NE(error.GetThrowFile(), nullptr) << "the throw site is recorded";
  }
}

}  // namespace
