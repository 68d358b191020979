// The model plug-in's own command classes: code, slot count and display name of each, the empty
// slots of a new command, and a received request that wrapping leaves exactly as it came.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/SCApplyDocPages.h"
#include "soap/Commands/SCApplyPasteDocBoxes.h"
#include "soap/Commands/SCCreateDocPages.h"
#include "soap/Commands/SCDeleteObjects.h"
#include "soap/Commands/SCExecuteDynamicQuery.h"
#include "soap/Commands/SCGetEiType.h"
#include "soap/Commands/SCGetPagePrintPreset.h"
#include "soap/Commands/SCGetPreferences.h"
#include "soap/Commands/SCGetSchemaAndContent.h"
#include "soap/Commands/SCGetUserPrivileges.h"
#include "soap/Commands/SCImportContent.h"
#include "soap/Commands/SCLogin.h"
#include "soap/Commands/SCLogout.h"
#include "soap/Commands/SCMakeDocumentPDF.h"
#include "soap/Commands/SCMakePDF.h"
#include "soap/Commands/SCMakeRelatedEditor.h"
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"
#include "soap/Commands/SCPlaceEis.h"
#include "soap/Commands/SCPutContentFiles.h"
#include "soap/Commands/SCPutDocument.h"
#include "soap/Commands/SCRegisterDocBoxes.h"
#include "soap/Commands/SCRegisterEngine.h"
#include "soap/Commands/SCUndoGetDocuments.h"
#include "soap/Commands/SCUnregisterEngine.h"
#include "soap/Commands/SCUploadDocumentPreview.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Checks 25 command classes against one table that gives each class its request code, slot count
// and display name. The typed tests run once per class and fetch their row by type, so a class is
// tested only when it stands both in the type list and in the table. One test looks at a freshly
// built command, whose slots are null; another completes the request, sends it through XML and
// expects explicit empty items instead. The third wraps a request that was read from the wire and
// compares its XML before, during and after the wrapper's life.
struct ModelCatalogueRow {
  std::type_index type;
  int code;
  // Length of the parameter list, counting slots that stay unset; 0 still means that a list is
  // sent, as with code 55.
  int slots;
  const wchar_t* name;
};

// Codes 282 and 285 have no display name; 293 and 294 share one.
const ModelCatalogueRow kModelCatalogue[] = {
    {typeid(SCApplyDocPages), 208, 4, L"Apply document pages"},
    {typeid(SCCreateDocPages), 202, 8, L"Create document"},
    {typeid(SCDeleteObjects), 57, 4, L"Delete objects"},
    {typeid(SCGetEiType), 280, 1, L"GetEI type"},
    {typeid(SCGetPagePrintPreset), 240, 3, L"Get page print preset"},
    {typeid(SCGetPreferences), 55, 0, L"Get preferences"},
    {typeid(SCGetSchemaAndContent), 112, 2, L"Get schema and content"},
    {typeid(SCGetUserPrivileges), 44, 1, L"Get user privileges"},
    {typeid(SCLogin), 58, 9, L"Login"},
    {typeid(SCLogout), 59, 1, L"Logout"},
    {typeid(SCMakeDocumentPDF), 236, 7, L"Make Document pdf"},
    {typeid(SCMakePDF), 101, 1, L"Make PDF"},
    {typeid(SCPlaceEis), 272, 1, L"Place eis"},
    {typeid(SCPutContentFiles), 2, 4, L"Put content files"},
    {typeid(SCPutDocument), 180, 12, L"Put document"},
    {typeid(SCRegisterEngine), 102, 5, L"Register engine"},
    {typeid(SCUndoGetDocuments), 253, 5, L"Undo get documents"},
    {typeid(SCUnregisterEngine), 103, 1, L"Unregister engine"},
    {typeid(SCUploadDocumentPreview), 239, 2, L"Upload document preview"},
    {typeid(SCImportContent), 258, 4, L"Import content"},
    {typeid(SCMakeRelatedEditor), 282, 1, L""},
    {typeid(SCMergeRelatedInDesignDoc), 285, 9, L""},
    {typeid(SCExecuteDynamicQuery), 268, 1, L"Execute dynamic query"},
    {typeid(SCApplyPasteDocBoxes), 293, 4, L"Apply paste document boxes"},
    {typeid(SCRegisterDocBoxes), 294, 3, L"Apply paste document boxes"},
};

// Looks up the expectations by the runtime type of the class under test. A class without a row
// makes at() throw std::out_of_range, so the test fails instead of comparing against nothing.
const ModelCatalogueRow& ModelRowOf(const std::type_info& type)
{
  // Built on the first call and kept for later ones. The pointers stay valid because
  // kModelCatalogue has static storage and never changes.
  static const std::unordered_map<std::type_index, const ModelCatalogueRow*> rows = [] {
    std::unordered_map<std::type_index, const ModelCatalogueRow*> byType;
    // The loop variable must be a reference: with a copy, &row would point at a local that is gone
    // after the loop.
    for (const ModelCatalogueRow& row : kModelCatalogue)
      byType.emplace(row.type, &row);
    return byType;
  }();
  return *rows.at(std::type_index(type));
}

/// The request as an nskel:ExecCommand body; empty when it cannot be written.
std::string WriteRequest(WireContext& wire, vys__CRequest* request)
{
  // The envelope only points at the caller's request, which may live on the stack, as it does in
  // ReceivedRequest.
  nskel__ExecCommand out;
  out.command = request;
  return SOAP_TEST_WRITE(wire, nskel__ExecCommand, out, "nskel:ExecCommand");
}

/// A request as the engine receives it: read from the wire into a context, with an int, a text,
/// an int list, a record row and an empty slot.
vys__CRequest* ReceivedRequest(WireContext& wire)
{
  // This local serves only to produce XML. What the caller gets is the object parsed from that
  // XML, so it does not dangle when this one is destroyed.
  vys__CRequest sent;
  // 777 is the code of no row in the table, so a wrapper that stamped its own code on the request
  // would change the XML.
  sent.mCommandType = 777;
  sent.mTransactionId = 41;
  sent.mParams = command_test::HeapArray(5);
  sent.mParams->SetInt(0, 17);
  sent.mParams->SetString(1, L"pl\u00e1na");
  // Two appends to the same slot make a list there, here 5 and 7.
  sent.mParams->AppendInt(2, 5);
  sent.mParams->AppendInt(2, 7);
  vys__array* row = command_test::HeapArray(2);
  row->SetBool(0, true);
  row->FillEmpty();
  sent.mParams->GetOrCreateArray(3)->Append(row);
  // The row is deleted before the request is written, so the list must hold its own copy by then.
  delete row;
  // Slots 0 to 3 are taken, so this turns only slot 4 into an explicit empty item.
  sent.mParams->FillEmpty();
  const std::string xml = WriteRequest(wire, &sent);
  nskel__ExecCommand in;
  // Either a failed write or a failed read gives null, which the caller has to check before use.
  if (xml.empty() || SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand") != SOAP_OK)
    return nullptr;
  // The parsed request belongs to the wire's context, so the caller must keep that context alive
  // as long as it uses the pointer.
  return in.command;
}

// The fixture holds no state; its parameter only picks the command class, which the tests see as
// TypeParam.
template <class Command>
class ModelCommandCatalogue : public ::testing::Test
{
};

using ModelCommandClasses = ::testing::Types<
    SCApplyDocPages, SCCreateDocPages, SCDeleteObjects, SCGetEiType, SCGetPagePrintPreset,
    SCGetPreferences, SCGetSchemaAndContent, SCGetUserPrivileges, SCLogin, SCLogout,
    SCMakeDocumentPDF, SCMakePDF, SCPlaceEis, SCPutContentFiles, SCPutDocument, SCRegisterEngine,
    SCUndoGetDocuments, SCUnregisterEngine, SCUploadDocumentPreview, SCImportContent,
    SCMakeRelatedEditor, SCMergeRelatedInDesignDoc, SCExecuteDynamicQuery, SCApplyPasteDocBoxes,
    SCRegisterDocBoxes>;
TYPED_TEST_SUITE(ModelCommandCatalogue, ModelCommandClasses);

// Guards the table itself. A row count of 25 without repeats matches the 25 classes of the type
// list, and the lookups in the typed tests reveal a class that has no row.
TEST(ModelCommandCatalogueTable, HoldsEveryClassOnce)
{
  EXPECT_EQ(std::size(kModelCatalogue), 25u);
  std::unordered_map<std::type_index, int> seen;
  // A new map entry starts at 0, so the first sighting gives 1 and passes, while a second row for
  // the same class gives 2 and fails.
  for (const ModelCatalogueRow& row : kModelCatalogue)
    EXPECT_EQ(++seen[row.type], 1) << row.type.name();
}

TYPED_TEST(ModelCommandCatalogue, NewCommandCarriesCodeNameAndEmptySlots)
{
  const ModelCatalogueRow& row = ModelRowOf(typeid(TypeParam));
  TypeParam command;
  const vys__CRequest* request = command.GetRequest();
  EXPECT_EQ(request->mCommandType, row.code);
  EXPECT_EQ(command.GetCommandType(), row.code);
  EXPECT_EQ(command.GetCommandName(), row.name);
  ASSERT_NE(request->mParams, nullptr) << "even a command without slots sends a parameter list";
  // This has to be an assertion that stops the test, because the loop below indexes the list up to
  // row.slots.
  ASSERT_EQ(request->mParams->__sizeitem, row.slots);
  for (int slot = 0; slot < row.slots; ++slot)
    EXPECT_EQ(request->mParams->item[slot], nullptr) << "slot " << slot;
  EXPECT_EQ(command.GetResponse(), nullptr);
}

TYPED_TEST(ModelCommandCatalogue, WrappingAReceivedRequestLeavesItsXmlAsItCame)
{
  const ModelCatalogueRow& row = ModelRowOf(typeid(TypeParam));
  WireContext wire;
  vys__CRequest* received = ReceivedRequest(wire);
  ASSERT_NE(received, nullptr);
  // Both sides of the later comparisons are produced by the same writer and context, so a
  // difference can only come from the wrapper.
  const std::string before = WriteRequest(wire, received);
  ASSERT_FALSE(before.empty());
  {
    // The inner block ends the wrapper's life before the last checks, which still use the request:
    // a wrapper must not delete a request that it was given.
    TypeParam command(received);
    EXPECT_EQ(command.GetRequest(), received);
    // The wrapper answers with the code of its class, although the request inside keeps 777, as
    // the last check confirms.
    EXPECT_EQ(command.GetCommandType(), row.code);
    EXPECT_EQ(WriteRequest(wire, received), before) << "while wrapped";
  }
  EXPECT_EQ(WriteRequest(wire, received), before) << "after the wrapper is gone";
  EXPECT_EQ(received->mCommandType, 777);
}

TYPED_TEST(ModelCommandCatalogue, CompletedRequestTravelsWithEverySlotEmpty)
{
  const ModelCatalogueRow& row = ModelRowOf(typeid(TypeParam));
  TypeParam command;
  WireContext wire;
  // Completing the request is what separates this from a new command: slots that were null there
  // arrive here as items of the empty type, so their positions survive the trip.
  const std::string xml = WriteRequest(wire, command.CompleteRequest());
  ASSERT_FALSE(xml.empty());
  nskel__ExecCommand in;
  ASSERT_EQ(SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand"), SOAP_OK) << xml;
  ASSERT_NE(in.command, nullptr);
  EXPECT_EQ(in.command->mCommandType, row.code);
  ASSERT_NE(in.command->mParams, nullptr) << xml;
  ASSERT_EQ(in.command->mParams->__sizeitem, row.slots) << xml;
  for (int slot = 0; slot < row.slots; ++slot)
    EXPECT_EQ(in.command->mParams->item[slot]->soap_type(), SOAP_TYPE_vys__empty) << "slot " << slot;
}

} // namespace
