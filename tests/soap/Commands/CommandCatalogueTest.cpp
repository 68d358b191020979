// The command catalogue: every command class against its code and parameter slots, new and
// wrapped, in memory and written on the wire.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "soap/Commands/SCAssignTask.h"
#include "soap/Commands/SCCheckBinaryExist.h"
#include "soap/Commands/SCCheckDeletedObjects.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCCheckOut.h"
#include "soap/Commands/SCCheckOutBinaries.h"
#include "soap/Commands/SCCheckinDocStyles.h"
#include "soap/Commands/SCCheckinLibraries.h"
#include "soap/Commands/SCCheckoutDocStyles.h"
#include "soap/Commands/SCCheckoutLibraries.h"
#include "soap/Commands/SCCreateEI.h"
#include "soap/Commands/SCCreateRelatedEditorDocument.h"
#include "soap/Commands/SCDeleteBinaries.h"
#include "soap/Commands/SCDeleteFilter.h"
#include "soap/Commands/SCDeleteLibraries.h"
#include "soap/Commands/SCDownloadBinThumbnails.h"
#include "soap/Commands/SCDownloadDoc.h"
#include "soap/Commands/SCDownloadDocStyles.h"
#include "soap/Commands/SCDownloadDocVersion.h"
#include "soap/Commands/SCDownloadPreview.h"
#include "soap/Commands/SCDownloadVirtualPath.h"
#include "soap/Commands/SCExecuteQuery.h"
#include "soap/Commands/SCExportGroup.h"
#include "soap/Commands/SCGetAISetup.h"
#include "soap/Commands/SCGetActions.h"
#include "soap/Commands/SCGetAutoloadLibrary.h"
#include "soap/Commands/SCGetBinFileProperties.h"
#include "soap/Commands/SCGetBinaryFileType.h"
#include "soap/Commands/SCGetBinaryInfo.h"
#include "soap/Commands/SCGetBinaryInterchange.h"
#include "soap/Commands/SCGetBinaryStage.h"
#include "soap/Commands/SCGetCE.h"
#include "soap/Commands/SCGetCEPageStages.h"
#include "soap/Commands/SCGetCustomPIData.h"
#include "soap/Commands/SCGetDefAuxDataDocuments.h"
#include "soap/Commands/SCGetDefAuxDataEI.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"
#include "soap/Commands/SCGetDefAuxDataLibraries.h"
#include "soap/Commands/SCGetDefAuxDataList.h"
#include "soap/Commands/SCGetDefAuxDataPublicity.h"
#include "soap/Commands/SCGetDepartments.h"
#include "soap/Commands/SCGetDocumentInfo.h"
#include "soap/Commands/SCGetDocuments.h"
#include "soap/Commands/SCGetDummyLayout.h"
#include "soap/Commands/SCGetEITypes.h"
#include "soap/Commands/SCGetEIs.h"
#include "soap/Commands/SCGetEiStages.h"
#include "soap/Commands/SCGetExportGroupList.h"
#include "soap/Commands/SCGetFileTypes.h"
#include "soap/Commands/SCGetGeneratorsDocName.h"
#include "soap/Commands/SCGetGeneratorsTaskName.h"
#include "soap/Commands/SCGetGroupInstStages.h"
#include "soap/Commands/SCGetInstPubStages.h"
#include "soap/Commands/SCGetLastDocument.h"
#include "soap/Commands/SCGetLibraries.h"
#include "soap/Commands/SCGetObjFuncClass.h"
#include "soap/Commands/SCGetObjFuncStages.h"
#include "soap/Commands/SCGetObjFuncTypes.h"
#include "soap/Commands/SCGetObjectPages.h"
#include "soap/Commands/SCGetObjectPreview.h"
#include "soap/Commands/SCGetObjectStageInfo.h"
#include "soap/Commands/SCGetObjectVersion.h"
#include "soap/Commands/SCGetPagesToCheckout.h"
#include "soap/Commands/SCGetPossibleObjectFunction.h"
#include "soap/Commands/SCGetPresets.h"
#include "soap/Commands/SCGetQueries.h"
#include "soap/Commands/SCGetQueriesBinaryData.h"
#include "soap/Commands/SCGetQueryDef.h"
#include "soap/Commands/SCGetSchemas.h"
#include "soap/Commands/SCGetSchemasTrans.h"
#include "soap/Commands/SCGetTemplates.h"
#include "soap/Commands/SCGetUserPref.h"
#include "soap/Commands/SCGetUsers.h"
#include "soap/Commands/SCGetValidNextEIStages.h"
#include "soap/Commands/SCGetValidNextPageStages.h"
#include "soap/Commands/SCGetVirtualPath.h"
#include "soap/Commands/SCImportBinaries.h"
#include "soap/Commands/SCImportDocStyles.h"
#include "soap/Commands/SCImportLibraries.h"
#include "soap/Commands/SCLoadFilter.h"
#include "soap/Commands/SCModifyContentSequence.h"
#include "soap/Commands/SCModifyPageOrder.h"
#include "soap/Commands/SCRegisterDocPages.h"
#include "soap/Commands/SCSaveFilter.h"
#include "soap/Commands/SCSetPresets.h"
#include "soap/Commands/SCSetProperty.h"
#include "soap/Commands/SCSetUserPref.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SCUndoCheckOut.h"
#include "soap/Commands/SCUndoCheckoutBinaries.h"
#include "soap/Commands/SCUnlockDocument.h"
#include "soap/Commands/SCUploadEditorDocument.h"
#include "soap/Commands/SCUploadFile.h"
#include "soap/Commands/SCVerifyBinaries.h"
#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/detail/CommandNames.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Different from a slot count of 0: SCGetQueriesBinaryData has 0 and must carry an array without
// items, while a class marked with this value must have a null mParams.
constexpr int kNone = -1;  // no parameter array at all

// Expected values for one command class, written out by hand so that the tests compare the classes
// with an independent table.
struct CatalogueRow {
  // A type_index is used because, unlike type_info, it can be copied and can serve as a key in a
  // hash map.
  std::type_index type;
  int code;
  // Expected __sizeitem of a new command's parameter array, or kNone when there must be no array.
  int slots;
};

// Class, command code and number of parameter slots of every command class.
const CatalogueRow kCatalogue[] = {
    {typeid(SCGetQueries), 6, 4},
    {typeid(SCGetCE), 7, kNone},
    {typeid(SCGetDefAuxDataInstPub), 19, 1},
    {typeid(SCExportGroup), 27, 5},
    {typeid(SCGetObjectPages), 30, 1},
    {typeid(SCGetDepartments), 31, kNone},
    {typeid(SCGetUsers), 32, kNone},
    {typeid(SCCheckOut), 48, 9},
    {typeid(SCDownloadDoc), 49, 4},
    {typeid(SCCheckIn), 50, 19},
    {typeid(SCRegisterDocPages), 52, 10},
    {typeid(SCSyncDocPages), 53, 7},
    {typeid(SCModifyContentSequence), 60, 4},
    {typeid(SCUndoCheckOut), 68, 7},
    {typeid(SCGetLastDocument), 69, 3},
    {typeid(SCUnlockDocument), 74, 5},
    {typeid(SCCreateEI), 75, 16},
    {typeid(SCGetSchemas), 76, 2},
    {typeid(SCGetEITypes), 77, kNone},
    {typeid(SCCheckOutBinaries), 78, 3},
    {typeid(SCUndoCheckoutBinaries), 79, 1},
    {typeid(SCImportBinaries), 80, 2},
    {typeid(SCGetQueriesBinaryData), 82, 0},
    {typeid(SCDownloadBinThumbnails), 83, 1},
    {typeid(SCGetFileTypes), 89, 1},
    {typeid(SCGetBinaryInfo), 91, 2},
    {typeid(SCGetUserPref), 95, 2},
    {typeid(SCSetUserPref), 96, 1},
    {typeid(SCGetBinFileProperties), 97, 1},
    {typeid(SCDeleteBinaries), 98, 1},
    {typeid(SCGetBinaryInterchange), 99, 1},
    {typeid(SCCheckBinaryExist), 100, 1},
    {typeid(SCDownloadDocVersion), 109, 3},
    {typeid(SCGetPresets), 113, 2},
    {typeid(SCSetPresets), 114, 3},
    {typeid(SCGetObjectStageInfo), 121, 1},
    {typeid(SCGetObjectPreview), 127, 1},
    {typeid(SCAssignTask), 130, 2},
    {typeid(SCGetPagesToCheckout), 133, 1},
    {typeid(SCImportDocStyles), 134, 3},
    {typeid(SCCheckoutDocStyles), 136, 1},
    {typeid(SCCheckinDocStyles), 137, 4},
    {typeid(SCDownloadDocStyles), 140, 1},
    {typeid(SCCheckDeletedObjects), 143, 1},
    {typeid(SCGetCEPageStages), 145, 1},
    {typeid(SCGetObjFuncTypes), 147, 1},
    {typeid(SCGetActions), 149, kNone},
    {typeid(SCGetQueryDef), 154, 1},
    {typeid(SCGetDefAuxDataList), 155, 1},
    {typeid(SCGetInstPubStages), 157, 1},
    {typeid(SCImportLibraries), 158, 1},
    {typeid(SCGetLibraries), 159, 1},
    {typeid(SCCheckoutLibraries), 160, 2},
    {typeid(SCCheckinLibraries), 161, 3},
    {typeid(SCDeleteLibraries), 162, 1},
    {typeid(SCGetDefAuxDataLibraries), 163, kNone},
    {typeid(SCGetEiStages), 168, 1},
    {typeid(SCSetProperty), 171, 4},
    {typeid(SCGetDocuments), 172, 9},
    {typeid(SCGetTemplates), 173, 1},
    {typeid(SCGetDefAuxDataDocuments), 174, kNone},
    {typeid(SCGetDefAuxDataPublicity), 181, 1},
    {typeid(SCDownloadVirtualPath), 187, 2},
    {typeid(SCGetVirtualPath), 188, 1},
    {typeid(SCLoadFilter), 191, 3},
    {typeid(SCSaveFilter), 192, 1},
    {typeid(SCDeleteFilter), 193, 1},
    {typeid(SCGetGroupInstStages), 206, 1},
    {typeid(SCModifyPageOrder), 207, 3},
    {typeid(SCDownloadPreview), 213, 3},
    {typeid(SCGetObjectVersion), 214, 2},
    {typeid(SCGetEIs), 221, 1},
    {typeid(SCGetDefAuxDataEI), 222, kNone},
    {typeid(SCGetObjFuncStages), 249, 1},
    {typeid(SCGetObjFuncClass), 250, kNone},
    {typeid(SCGetGeneratorsTaskName), 251, kNone},
    {typeid(SCGetGeneratorsDocName), 252, kNone},
    {typeid(SCGetPossibleObjectFunction), 260, kNone},
    {typeid(SCGetExportGroupList), 261, 1},
    {typeid(SCExecuteQuery), 267, 11},
    {typeid(SCGetValidNextPageStages), 275, 1},
    {typeid(SCGetValidNextEIStages), 276, 1},
    {typeid(SCUploadFile), 277, 1},
    {typeid(SCGetCustomPIData), 278, kNone},
    {typeid(SCCreateRelatedEditorDocument), 283, 3},
    {typeid(SCUploadEditorDocument), 284, 3},
    {typeid(SCGetDocumentInfo), 286, 1},
    {typeid(SCGetAutoloadLibrary), 289, 1},
    {typeid(SCGetBinaryFileType), 296, kNone},
    {typeid(SCGetBinaryStage), 297, 1},
    {typeid(SCVerifyBinaries), 298, 1},
    {typeid(SCGetDummyLayout), 302, kNone},
    {typeid(SCGetAISetup), 316, 1},
    {typeid(SCGetSchemasTrans), 319, 1},
};

// Finds the table row for a command class. A class that is in the type list but not in the table
// makes at() throw std::out_of_range, which fails the test for that class. The reference points
// into kCatalogue and so stays valid for the whole run.
const CatalogueRow& RowOf(const std::type_info& type)
{
  // The map is built by the lambda on the first call and then shared by the tests of all classes,
  // so the table is walked once here and not for each lookup.
  static const std::unordered_map<std::type_index, const CatalogueRow*> rows = [] {
    std::unordered_map<std::type_index, const CatalogueRow*> byType;
    // For a repeated class emplace keeps the first row and drops the later one silently;
    // HoldsEveryClassOnce is the test that reports such a repeat.
    for (const CatalogueRow& row : kCatalogue)
      byType.emplace(row.type, &row);
    return byType;
  }();
  return *rows.at(std::type_index(type));
}

// The fixture holds no state. It exists so that the typed tests below can be instantiated for each
// class, which they reach as TypeParam.
template <class Command>
class CommandCatalogue : public ::testing::Test
{
};

using CommandClasses = ::testing::Types<
    SCGetQueries,
    SCGetCE,
    SCGetDefAuxDataInstPub,
    SCExportGroup,
    SCGetObjectPages,
    SCGetDepartments,
    SCGetUsers,
    SCCheckOut,
    SCDownloadDoc,
    SCCheckIn,
    SCRegisterDocPages,
    SCSyncDocPages,
    SCModifyContentSequence,
    SCUndoCheckOut,
    SCGetLastDocument,
    SCUnlockDocument,
    SCCreateEI,
    SCGetSchemas,
    SCGetEITypes,
    SCCheckOutBinaries,
    SCUndoCheckoutBinaries,
    SCImportBinaries,
    SCGetQueriesBinaryData,
    SCDownloadBinThumbnails,
    SCGetFileTypes,
    SCGetBinaryInfo,
    SCGetUserPref,
    SCSetUserPref,
    SCGetBinFileProperties,
    SCDeleteBinaries,
    SCGetBinaryInterchange,
    SCCheckBinaryExist,
    SCDownloadDocVersion,
    SCGetPresets,
    SCSetPresets,
    SCGetObjectStageInfo,
    SCGetObjectPreview,
    SCAssignTask,
    SCGetPagesToCheckout,
    SCImportDocStyles,
    SCCheckoutDocStyles,
    SCCheckinDocStyles,
    SCDownloadDocStyles,
    SCCheckDeletedObjects,
    SCGetCEPageStages,
    SCGetObjFuncTypes,
    SCGetActions,
    SCGetQueryDef,
    SCGetDefAuxDataList,
    SCGetInstPubStages,
    SCImportLibraries,
    SCGetLibraries,
    SCCheckoutLibraries,
    SCCheckinLibraries,
    SCDeleteLibraries,
    SCGetDefAuxDataLibraries,
    SCGetEiStages,
    SCSetProperty,
    SCGetDocuments,
    SCGetTemplates,
    SCGetDefAuxDataDocuments,
    SCGetDefAuxDataPublicity,
    SCDownloadVirtualPath,
    SCGetVirtualPath,
    SCLoadFilter,
    SCSaveFilter,
    SCDeleteFilter,
    SCGetGroupInstStages,
    SCModifyPageOrder,
    SCDownloadPreview,
    SCGetObjectVersion,
    SCGetEIs,
    SCGetDefAuxDataEI,
    SCGetObjFuncStages,
    SCGetObjFuncClass,
    SCGetGeneratorsTaskName,
    SCGetGeneratorsDocName,
    SCGetPossibleObjectFunction,
    SCGetExportGroupList,
    SCExecuteQuery,
    SCGetValidNextPageStages,
    SCGetValidNextEIStages,
    SCUploadFile,
    SCGetCustomPIData,
    SCCreateRelatedEditorDocument,
    SCUploadEditorDocument,
    SCGetDocumentInfo,
    SCGetAutoloadLibrary,
    SCGetBinaryFileType,
    SCGetBinaryStage,
    SCVerifyBinaries,
    SCGetDummyLayout,
    SCGetAISetup,
    SCGetSchemasTrans>;
// Each typed test below runs once for every class in this list. A new command class has to go into
// both the list and kCatalogue: missing from the table, its lookup throws; missing from the list,
// its row is counted but its behaviour is not tested.
TYPED_TEST_SUITE(CommandCatalogue, CommandClasses);

TEST(CommandCatalogueTable, HoldsEveryClassOnce)
{
  // The count is a literal, so adding or removing a table row means changing it here too. It does
  // not look at the CommandClasses list.
  EXPECT_EQ(std::size(kCatalogue), 94u);
  std::unordered_map<std::type_index, int> seen;
  // The map starts each counter at 0, so the first sighting of a class gives 1. A second row for
  // the same class gives 2 and fails with the type's name.
  for (const CatalogueRow& row : kCatalogue)
    EXPECT_EQ(++seen[row.type], 1) << row.type.name();
}

TYPED_TEST(CommandCatalogue, NewCommandCarriesCodeSlotsAndName)
{
  const CatalogueRow& row = RowOf(typeid(TypeParam));
  TypeParam command;
  const vys__CRequest* request = command.GetRequest();
  EXPECT_EQ(request->mCommandType, row.code);
  // The code is checked both in the request and through the command, since the two may differ once
  // a command wraps a request made elsewhere.
  EXPECT_EQ(command.GetCommandType(), row.code);
  EXPECT_EQ(command.GetCommandName(), command_detail::CommandNameOf(row.code));
  // Classes without parameters end here, because the checks below would dereference the null
  // array.
  if (row.slots == kNone) {
    EXPECT_EQ(request->mParams, nullptr);
    return;
  }
  ASSERT_NE(request->mParams, nullptr);
  // This must stop the test on a mismatch, as the loop below indexes item up to the expected
  // count.
  ASSERT_EQ(request->mParams->__sizeitem, row.slots);
  // A new command starts with its slots null, not with empty items; those appear once the request
  // is completed. With 0 slots the loop has nothing to check.
  for (int slot = 0; slot < row.slots; ++slot)
    EXPECT_EQ(request->mParams->item[slot], nullptr) << "slot " << slot;
}

// Wraps a request whose contents deliberately do not fit the class and checks that nothing in it
// is adapted to the class, either while the command lives or after it is gone.
TYPED_TEST(CommandCatalogue, WrappedRequestKeepsItsCodeAndParameters)
{
  const CatalogueRow& row = RowOf(typeid(TypeParam));
  vys__CRequest received;
  // No row of the catalogue uses 1000, so writing any class's own code into the request would show
  // up.
  received.mCommandType = 1000;
  // Two slots, whatever the class expects. SCCheckIn, for example, has 19 in the catalogue and
  // must not enlarge this array.
  received.mParams = command_test::HeapArray(2);
  received.mParams->SetInt(0, 17);
  // The address is remembered so that an array replaced by an equal copy is noticed as well.
  vys__array* const params = received.mParams;
  {
    // The inner scope destroys the command before the request is checked again. The request lives
    // on the stack and belongs to the test, so the destructor must free neither it nor its
    // parameters.
    TypeParam command(&received);
    EXPECT_EQ(command.GetRequest(), &received);
    // The command answers with the code of its class, although the request it wraps still says
    // 1000.
    EXPECT_EQ(command.GetCommandType(), row.code);
    EXPECT_EQ(command.GetCommandName(), command_detail::CommandNameOf(row.code));
  }
  EXPECT_EQ(received.mCommandType, 1000);
  // Asserted before the reads below, which go through the remembered pointer: if the array had
  // been replaced, that pointer might no longer be valid.
  ASSERT_EQ(received.mParams, params);
  EXPECT_EQ(params->__sizeitem, 2);
  EXPECT_EQ(params->GetInt(0), 17);
  EXPECT_EQ(params->item[1], nullptr);

  // The second case is a request without parameters or code. Wrapping it must not create an array,
  // even for classes that give a new command one.
  vys__CRequest bare;
  {
    TypeParam command(&bare);
  }
  EXPECT_EQ(bare.mParams, nullptr);
  // The code stays 0, so the class code is written only into requests that the command creates for
  // itself.
  EXPECT_EQ(bare.mCommandType, 0);
}

// Writes a completed but otherwise unset command as XML and reads it back, so the slot count is
// checked as a receiver would see it and not just in memory.
TYPED_TEST(CommandCatalogue, CompletedRequestTravelsWithEverySlot)
{
  const CatalogueRow& row = RowOf(typeid(TypeParam));
  TypeParam command;
  nskel__ExecCommand out;
  // Completing the request gives the null slots items, so that they are written at all. The
  // message holds just a pointer, so the command has to stay alive until the writing is done.
  out.command = command.CompleteRequest();
  WireContext wire;
  const std::string xml = SOAP_TEST_WRITE(wire, nskel__ExecCommand, out, "nskel:ExecCommand");
  // Stops here when nothing was written, so that a failed write is not reported as a reading
  // error.
  ASSERT_FALSE(xml.empty());
  nskel__ExecCommand in;
  ASSERT_EQ(SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand"), SOAP_OK) << xml;
  ASSERT_NE(in.command, nullptr);
  EXPECT_EQ(in.command->mCommandType, row.code);
  if (row.slots == kNone) {
    // The XML text is searched as well as the object read back, because a null pointer after
    // reading would not show whether an empty element had been written.
    EXPECT_EQ(xml.find("mParams"), std::string::npos) << xml;
    EXPECT_EQ(in.command->mParams, nullptr);
    return;
  }
  ASSERT_NE(in.command->mParams, nullptr) << xml;
  // Holds for 0 slots too: the array of SCGetQueriesBinaryData must arrive as an array without
  // items, not go missing.
  ASSERT_EQ(in.command->mParams->__sizeitem, row.slots) << xml;
  for (int slot = 0; slot < row.slots; ++slot) {
    // Asserted for each slot because the next line dereferences the item.
    ASSERT_NE(in.command->mParams->item[slot], nullptr) << "slot " << slot;
    // Unset slots come back as explicit empty items, which keeps every parameter at its position.
    // SCCheckIn, for instance, must arrive with 19 items, so slot 17 is still slot 17 when those
    // before it are unset.
    EXPECT_EQ(in.command->mParams->item[slot]->soap_type(), SOAP_TYPE_vys__empty) << "slot " << slot;
  }
}

} // namespace
