// The commands' named setters and appenders: which slot they fill and how (completed heap copies,
// lists, files), the preference builders and the check-out appender's failure.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TestTemporaryHome.h"
#include "common/SCErrorTypes.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VySoapException.h"
#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/SCCheckDeletedObjects.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"
#include "soap/Commands/SCGetPagesToCheckout.h"
#include "soap/Commands/SCImportDocStyles.h"
#include "soap/Commands/SCRegisterDocPages.h"
#include "soap/Commands/SCSaveFilter.h"
#include "soap/Commands/SCSetPresets.h"
#include "soap/Commands/SCSetProperty.h"
#include "soap/Commands/SCSetUserPref.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SCUploadFile.h"

namespace {

using command_test::kHeap;

/// True when no slot of the row is null: every field travels.
bool IsComplete(const vys__array* row)
{
  // A slot that holds an empty placeholder item counts as filled here; only a null pointer makes
  // the row incomplete. A row with no items passes, and a null row must be ruled out by the caller
  // first.
  for (int i = 0; i < row->__sizeitem; ++i) {
    if (row->item[i] == nullptr)
      return false;
  }
  return true;
}

// Tells a field that was sent but left unset from one that is missing: the empty item gives true,
// while a null slot gives false like a filled one. It is therefore paired with IsComplete when
// both cases matter.
bool IsEmptyItem(const vys__array* row, int i)
{
  const xsd__anyType* item = row->GetItem(i);
  return item != nullptr && item->IsEmpty();
}

/// One appender of a command: the command after two records, 1 and 2 in field 0, went through it.
struct AppenderRow {
  const char* name;
  // Index in the request's parameter array that the appender has to fill; the test expects the
  // other slots to stay null.
  int slot;
  // Expected size of each appended row. The field at fieldCount - 1 is also expected to be present
  // but empty, so a row whose last field gets a value by default does not fit this table.
  int fieldCount;
  std::function<std::unique_ptr<SoapCommand>()> run;
};

// Command and Record are both deduced from the member pointer, so a table row only has to name the
// method. The method must take its record by non-const reference to match.
template <class Command, class Record>
std::function<std::unique_ptr<SoapCommand>()> Appender(void (Command::*append)(Record&))
{
  // The member pointer is captured by value, which keeps the closure usable after Appender has
  // returned. Each call builds a new command, so no state passes from one table row to the next.
  return [append] {
    auto command = std::make_unique<Command>();
    Record record(kHeap);
    // One record object serves both appends. If the command stored the record's own row instead of
    // a copy, both list entries would end up showing the last id written.
    for (int id : {1, 2}) {
      record.SetIntField0(id);
      ((*command).*append)(record);
    }
    record.SetIntField0(3);  // the command keeps its own copies
    // The command is handed over as its base class, so deleting it later relies on SoapCommand
    // having a virtual destructor.
    return std::unique_ptr<SoapCommand>(std::move(command));
  };
}

TEST(CommandAppenders, FillTheirListSlotsWithCompletedCopies)
{
  const AppenderRow rows[] = {
      {"SCSyncDocPages::AddPage", 2, 21, Appender(&SCSyncDocPages::AddPage)},
      {"SCSyncDocPages::AddStage", 6, 2, Appender(&SCSyncDocPages::AddStage)},
      {"SCCheckIn::AddInfoEI", 10, 22, Appender(&SCCheckIn::AddInfoEI)},
      {"SCCheckIn::AddPagePreview", 12, 8, Appender(&SCCheckIn::AddPagePreview)},
      {"SCCheckIn::AddSyncPage", 13, 21, Appender(&SCCheckIn::AddSyncPage)},
      {"SCCheckIn::AddContentFile", 16, 4, Appender(&SCCheckIn::AddContentFile)},
      {"SCCheckIn::AddBinaryRelation", 18, 3, Appender(&SCCheckIn::AddBinaryRelation)},
      {"SCRegisterDocPages::AddPage", 3, 20, Appender(&SCRegisterDocPages::AddPage)},
      {"SCRegisterDocPages::AddCreateEI", 6, 6, Appender(&SCRegisterDocPages::AddCreateEI)},
  };
  for (const AppenderRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<SoapCommand> command = row.run();
    const vys__array* params = command->GetRequest()->mParams;
    // Checking the remaining slots for null catches an appender that fills the right list but also
    // writes somewhere else.
    for (int slot = 0; slot < params->__sizeitem; ++slot) {
      if (slot != row.slot) {
        EXPECT_EQ(params->item[slot], nullptr) << "slot " << slot;
      }
    }
    // The ASSERT checks from here on leave the whole test, not just this iteration, so one broken
    // appender hides the results of the table rows after it. The trace above names the row that
    // stopped it.
    const vys__array* list = params->GetArray(row.slot);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->__sizeitem, 2);
    for (int i = 0; i < 2; ++i) {
      const vys__array* sent = list->GetArray(i);
      ASSERT_NE(sent, nullptr);
      EXPECT_EQ(sent->__sizeitem, row.fieldCount);
      // Entry 0 must hold 1 and entry 1 must hold 2, which proves the append order as well as the
      // copying, since the record itself ended on 3.
      EXPECT_EQ(sent->GetInt(0), i + 1);
      EXPECT_TRUE(IsComplete(sent));
      EXPECT_TRUE(IsEmptyItem(sent, row.fieldCount - 1));
    }
  }
}

TEST(CommandAppenders, RecordWithoutARowAddsNothing)
{
  SCCheckDeletedObjects command;
  // The cast gives the null a row pointer type, which selects the constructor taking a row instead
  // of the one used with kHeap.
  SDObject rowless(static_cast<vys__array*>(nullptr));
  command.AddRecordParam0(rowless);
  // The slot has to stay null; a list created with zero entries would fail here.
  EXPECT_EQ(command.GetRequest()->mParams->item[0], nullptr);
  SCCheckIn checkIn;
  SDInfoDoc document(static_cast<vys__array*>(nullptr));
  checkIn.SetDocument(document);
  EXPECT_EQ(checkIn.GetRequest()->mParams->item[1], nullptr);
}

TEST(CommandSetters, RecordSlotsHoldACompletedCopyOfTheRow)
{
  SCCheckIn command;
  SDInfoDoc document(kHeap);
  document.SetIntField0(41);
  document.SetIntField3(1);
  command.SetDocument(document);
  // Changed after the store on purpose: the 41 expected below can only come from a copy made
  // inside SetDocument.
  document.SetIntField0(42);
  const vys__array* sent = command.GetRequest()->mParams->GetArray(1);
  ASSERT_NE(sent, nullptr);
  EXPECT_NE(sent, document.GetRow());
  EXPECT_EQ(sent->GetInt(0), 41);
  EXPECT_EQ(sent->GetInt(3), 1);
  EXPECT_TRUE(IsComplete(sent));

  command.SetDocument(document);  // a second store replaces the first copy
  // The row is fetched again because sent still points at the copy that was replaced.
  EXPECT_EQ(command.GetRequest()->mParams->GetArray(1)->GetInt(0), 42);

  // The filter to save travels as the one row of a list, like every record the server takes as a
  // list.
  SCSaveFilter save;
  SDFilter filter(kHeap);
  filter.SetStringField1(L"mine");
  save.AddRecordParam0(filter);
  const vys__array* filters = save.GetRequest()->mParams->GetArray(0);
  ASSERT_NE(filters, nullptr);
  ASSERT_EQ(filters->__sizeitem, 1);
  ASSERT_NE(filters->GetArray(0), nullptr);
  EXPECT_EQ(filters->GetArray(0)->GetString(1), L"mine");
  EXPECT_TRUE(IsComplete(filters->GetArray(0)));
}

TEST(CommandSetters, PropertyValueTakesTheKindOfItsSetter)
{
  SCSetProperty command;
  command.SetIntParam0(5);
  command.AddIntParam1(10);
  command.AddIntParam1(11);
  command.SetPropertyKey("Page.Folio");
  // This pointer is used until the end of the test, so the setters must replace items inside the
  // array and leave the array itself in place.
  const vys__array* params = command.GetRequest()->mParams;
  EXPECT_EQ(params->GetCString(2), "Page.Folio");
  EXPECT_EQ(params->GetArray(1)->__sizeitem, 2);

  // The setters from here on all write slot 3 with a different kind of value, and each must
  // displace the value before it.
  command.SetIntParam3(1);
  EXPECT_EQ(params->GetInt(3), 1);
  command.SetDateParam3("2024-05-06");
  EXPECT_EQ(params->GetDate(3), "2024-05-06");
  // Reading the slot as an integer now gives 0 instead of the earlier 1, so the date has taken the
  // place of the integer item.
  EXPECT_EQ(params->GetInt(3), 0);
  command.SetDoubleParam3(2.5);
  EXPECT_EQ(params->GetDouble(3), 2.5);
  command.SetStringParam3(L"text");
  EXPECT_EQ(params->GetString(3), L"text");
  SDPropAuxData aux(kHeap);
  aux.SetIntField0(8);
  command.SetRecordParam3(aux);
  // The record sits in the slot directly as a row, not wrapped in a list of rows, so its field 0
  // is one GetArray away.
  ASSERT_NE(params->GetArray(3), nullptr);
  EXPECT_EQ(params->GetArray(3)->GetInt(0), 8);
}

TEST(CommandSetters, InstPubIdCreatesTheItemOrOverwritesTheOneThere)
{
  SCGetDefAuxDataInstPub made;
  made.SetInstPubId(5);
  // The item's address is kept so that the second call can be shown to write into the same item
  // and not allocate another.
  const xsd__anyType* first = made.GetRequest()->mParams->item[0];
  ASSERT_NE(first, nullptr);
  made.SetInstPubId(9);
  EXPECT_EQ(made.GetRequest()->mParams->item[0], first);
  EXPECT_EQ(made.GetRequest()->mParams->GetInt(0), 9);

  vys__CRequest received;
  received.mParams = command_test::HeapArray(1);
  // The slot starts with a string item, so the setter meets an existing item of another kind.
  // Afterwards it must read as the integer 12, and the array must still have one slot.
  received.mParams->SetString(0, L"5");
  SCGetDefAuxDataInstPub wrapped(&received);
  wrapped.SetInstPubId(12);
  EXPECT_EQ(received.mParams->GetInt(0), 12);
  EXPECT_EQ(received.mParams->__sizeitem, 1);
}

TEST(CommandSetters, PresetDataIsCopied)
{
  SCSetPresets command;
  unsigned char bytes[] = {1, 2, 3};
  command.SetPresetData(bytes, 3);
  // Altering the caller's buffer after the call shows whether the command kept a pointer to it;
  // the first byte sent must still be 1.
  bytes[0] = 9;
  int length = 0;
  const unsigned char* sent = command.GetRequest()->mParams->GetBase64(2, length);
  ASSERT_EQ(length, 3);
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[2], 3);
}

struct PreferenceRow {
  const char* name;
  std::function<void(SCSetUserPref&)> add;
  int id;
  int valueKind;  // generated type id of field 6
  bool qualified;  // fields 9 and 10 set
  const wchar_t* key;  // field 11, null when empty
};

TEST(CommandSetters, PreferenceBuildersMakeCompleteTwelveFieldRows)
{
  const PreferenceRow rows[] = {
      {"double", [](SCSetUserPref& c) { c.AddDoublePref(23, 4, 5, 1.5); }, 23, SOAP_TYPE_xsd__double_, true, nullptr},
      {"int", [](SCSetUserPref& c) { c.AddIntPref(25, 4, 5, 255); }, 25, SOAP_TYPE_xsd__int_, true, nullptr},
      {"text", [](SCSetUserPref& c) { c.AddTextPref(39, L"status", L"state"); }, 39, SOAP_TYPE_xsd__string_, false,
       L"status"},
  };
  // One command takes all three preferences, so entry i of the list corresponds to table row i and
  // the order of the calls is checked too.
  SCSetUserPref command;
  for (const PreferenceRow& row : rows)
    row.add(command);
  const vys__array* list = command.GetRequest()->mParams->GetArray(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->__sizeitem, 3);
  for (int i = 0; i < 3; ++i) {
    const PreferenceRow& row = rows[i];
    SCOPED_TRACE(row.name);
    const vys__array* sent = list->GetArray(i);
    ASSERT_NE(sent, nullptr);
    // The size is asserted before any field is read, because the checks below use indexes up to
    // 11.
    ASSERT_EQ(sent->__sizeitem, 12);
    EXPECT_TRUE(IsComplete(sent));
    EXPECT_EQ(sent->GetInt(0), row.id);
    EXPECT_EQ(sent->GetItem(6)->soap_type(), row.valueKind);
    EXPECT_EQ(sent->GetInt(9), row.qualified ? 4 : 0);
    EXPECT_EQ(sent->GetInt(10), row.qualified ? 5 : 0);
    // An unset field also reads as 0, so the two integer checks above cannot tell it from a stored
    // zero. For the text preference this line requires field 9 to be empty, not merely 0.
    EXPECT_EQ(IsEmptyItem(sent, 9), !row.qualified);
    EXPECT_EQ(IsEmptyItem(sent, 11), row.key == nullptr);
    if (row.key != nullptr) {
      EXPECT_EQ(sent->GetString(11), row.key);
    }
    // These seven fields are not filled by any of the three builders. Together with 0, 6, 9, 10
    // and 11, checked above, they cover the twelve.
    for (int field : {1, 2, 3, 4, 5, 7, 8})
      EXPECT_TRUE(IsEmptyItem(sent, field)) << "field " << field;
  }
  // The values have different types and so are compared outside the loop, whose assertions have
  // already shown that the three rows exist.
  EXPECT_EQ(list->GetArray(0)->GetDouble(6), 1.5);
  EXPECT_EQ(list->GetArray(1)->GetInt(6), 255);
  EXPECT_EQ(list->GetArray(2)->GetString(6), L"state");
}

class CommandFiles : public ::testing::Test
{
 protected:
  /// A file of `size` bytes in the test's folder, as a handle for reading.
  std::unique_ptr<VyFile> File(const std::string& name, std::size_t size)
  {
    const std::filesystem::path path = folder_.Path() / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the handle below opens the file.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return std::make_unique<VyFile>(ToWidePath(path), VyFile::kRead | VyFile::kBinary, false);
  }

  // As a fixture member it outlives the commands in the test bodies, which take over file handles
  // opened inside this folder.
  TestTemporaryHome folder_;
};

TEST_F(CommandFiles, FilesTravelUnderTheirOwnNameUnlessNamed)
{
  SCUploadFile upload;
  upload.SetFile(File("p12(00003).indd", 5), "PaginaInDesign");
  const vys__attachedDataFile* attached = upload.GetRequest()->mParams->GetAttachedFile(0);
  ASSERT_NE(attached, nullptr);
  // Only the last part of the path becomes the name, although the handle was opened with the full
  // path.
  EXPECT_EQ(attached->mName, L"p12(00003).indd");
  ASSERT_NE(attached->file, nullptr);
  EXPECT_STREQ(attached->file->type, "PaginaInDesign");
  EXPECT_EQ(attached->file->__size, 5);

  SCCheckIn checkIn;
  checkIn.SetEditorDocument(File("related.zed", 2), "EIEditorDoc");
  EXPECT_EQ(checkIn.GetRequest()->mParams->GetAttachedFileName(17), L"related.zed");

  SCImportDocStyles import;
  import.SetFile(File("styles.indd", 1), L"shown.indd");
  attached = import.GetRequest()->mParams->GetAttachedFile(1);
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->mName, L"shown.indd");
  // The call passes a name but no type, so the type must come from the command itself.
  EXPECT_STREQ(attached->file->type, "DocumentStyles");
}

TEST(PagesToCheckout, AddObjectAppendsCompletedObjectRows)
{
  SCGetPagesToCheckout command;
  SDObject object(kHeap);
  object.SetIntField0(70);
  object.SetIntField1(6);
  command.AddObject(object);
  const vys__array* list = command.GetRequest()->mParams->GetArray(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->__sizeitem, 1);
  const vys__array* sent = list->GetArray(0);
  EXPECT_EQ(sent->GetInt(0), 70);
  EXPECT_EQ(sent->GetInt(1), 6);
  // The test does not set field 3, so the 14 has to be supplied by the code under test.
  EXPECT_EQ(sent->GetInt(3), 14);
  EXPECT_TRUE(IsComplete(sent));
}

TEST(PagesToCheckout, AddObjectWithoutParametersThrowsAnInternalError)
{
  // The request has no parameter array, and wrapping it does not add one, so AddObject finds
  // nowhere to put its list.
  vys__CRequest received;
  SCGetPagesToCheckout command(&received);
  SDObject object(kHeap);
  try {
    command.AddObject(object);
    // Reached only when AddObject returns normally; without it a missing exception would let the
    // test pass.
    FAIL() << "no exception";
  } catch (const VySoapException& error) {
    ASSERT_TRUE(error.GetCode().has_value());
    EXPECT_EQ(*error.GetCode(), ERR_ERROR_INTERNO);
    EXPECT_EQ(error.GetMessage(), "ZelDev: Response data is null.");
    const std::string report = VyBaseException::GetReport(error);
    // The text stops at the colon after the file name, so the check does not depend on the line
    // where the exception is thrown.
    EXPECT_NE(report.find("soap/Commands/SCGetPagesToCheckout.cpp:"), std::string::npos) << report;
    EXPECT_NE(report.find("SCGetPagesToCheckout::AddObject"), std::string::npos) << report;
  }
  // The failed call must leave the caller's request as it was and not create the array on its way
  // out.
  EXPECT_EQ(received.mParams, nullptr);
}

} // namespace
