// The slot patterns of the model plug-in's commands: setters that replace or create, appenders of
// ints, rows and attachments, readers that never fail, and the engine's result writers.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/SCErrorTypes.h"
#include "common/VyException.h"
#include "common/VyFile.h"
#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/SCApplyPasteDocBoxes.h"
#include "soap/Commands/SCCreateDocPages.h"
#include "soap/Commands/SCExecuteDynamicQuery.h"
#include "soap/Commands/SCGetPagePrintPreset.h"
#include "soap/Commands/SCGetPreferences.h"
#include "soap/Commands/SCGetSchemaAndContent.h"
#include "soap/Commands/SCGetUserPrivileges.h"
#include "soap/Commands/SCImportContent.h"
#include "soap/Commands/SCLogin.h"
#include "soap/Commands/SCMakeDocumentPDF.h"
#include "soap/Commands/SCMakePDF.h"
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"
#include "soap/Commands/SCPutContentFiles.h"
#include "soap/Commands/SCPutDocument.h"
#include "soap/Commands/SCRegisterDocBoxes.h"
#include "soap/Commands/SCUploadDocumentPreview.h"

namespace {

using command_test::HeapArray;
using command_test::HeapResponse;

// Exercises the commands' setters, appenders and readers in memory, without a server. The first
// half is a table of named checks that a single test runs in turn; each check builds its own
// commands and inspects the raw parameter list, often through this helper, which returns the bare
// item of a slot. The second half runs typed tests over the two commands whose results are written
// as well as read, first without response data, where writing must throw, and then with it.
xsd__anyType* Slot(const SoapCommand& command, int slot)
{
  return command.GetRequest()->mParams->GetItem(slot);
}

// Makes the owned file object that the attachment setters take over. The checks read back only the
// name stored in the slot, never the file's content.
std::unique_ptr<VyFile> File(const wchar_t* path)
{
  return std::make_unique<VyFile>(path, VyFile::kRead | VyFile::kBinary, false);
}

// One named check; the name is what identifies the row in a failure message, since all rows run
// inside one test.
struct PatternRow {
  const char* name;
  std::function<void()> check;
};

const std::vector<PatternRow>& PatternRows()
{
  // The rows are built once, and their lambdas capture nothing, so no check depends on another or
  // on their order.
  static const std::vector<PatternRow> rows = {
      {"SetIntReplacesAnIntInPlace",
       [] {
         SCLogin login;
         login.SetIntParam0(1);
         xsd__anyType* first = Slot(login, 0);
         login.SetIntParam0(4);
         // The same address after the second set shows that the existing int item was changed, not
         // swapped for a new one.
         EXPECT_EQ(Slot(login, 0), first);
         EXPECT_EQ(login.GetRequest()->mParams->GetInt(0), 4);
       }},
      {"SetOfAnotherKindReplacesTheItem",
       [] {
         SCLogin login;
         login.SetStringParam2(L"ana");
         login.SetStringParam2(L"b\u00e9a");
         EXPECT_EQ(login.GetRequest()->mParams->GetString(2), L"b\u00e9a");
         // Puts a text where an int belongs, so that the typed setter below meets an item of
         // another kind and has to replace it.
         login.GetRequest()->mParams->SetString(4, L"not an int");
         login.SetIntParam4(12);
         EXPECT_EQ(login.GetRequest()->mParams->GetInt(4), 12);
         // Reading the slot as text now gives an empty string, which shows that the old text item
         // is gone.
         EXPECT_EQ(login.GetRequest()->mParams->GetString(4), L"");
       }},
      {"SetBoolAndBytes",
       [] {
         SCImportContent import;
         import.SetBoolParam0(false);
         import.SetBoolParam0(true);
         // The content is nine bytes, 3 for the opening tag, 2 for the UTF-8 letter and 4 for the
         // closing tag; the array's terminating zero is left out of the length passed below.
         const unsigned char xml[] = "<c>\xc3\xa1</c>";
         import.SetContent(xml, 9);
         EXPECT_TRUE(import.GetRequest()->mParams->GetBool(0));
         int length = 0;
         const unsigned char* bytes = import.GetRequest()->mParams->GetBase64(3, length);
         ASSERT_EQ(length, 9);
         EXPECT_NE(bytes, xml) << "the bytes are copied";
         EXPECT_EQ(std::memcmp(bytes, xml, 9), 0);
       }},
      {"NewPutDocumentHasTwelveEmptySlotsAndTwoIntsMakeAList",
       [] {
         SCPutDocument put;
         ASSERT_EQ(put.GetRequest()->mParams->__sizeitem, 12);
         for (int slot = 0; slot < 12; ++slot)
           EXPECT_EQ(Slot(put, slot), nullptr) << slot;
         // The first add has to create the list in the null slot, and the second extends it; order
         // is kept, so 31 stays before 30.
         put.AddIntParam4(31);
         put.AddIntParam4(30);
         const vys__array* list = put.GetRequest()->mParams->GetArray(4);
         ASSERT_NE(list, nullptr);
         ASSERT_EQ(list->__sizeitem, 2);
         EXPECT_EQ(list->GetInt(0), 31);
         EXPECT_EQ(list->GetInt(1), 30);
         EXPECT_EQ(put.GetParamCount4(), 2);
       }},
      {"AppendRowCopiesACompletedRowAndSkipsAMissingOne",
       [] {
         SCMakePDF make;
         SDPagePresetInfo pages;
         pages.SetIntField0(80);
         make.AddPagePresetInfo(pages);
         // A record built on a null row has nothing to copy, so adding it must leave the count at
         // 1.
         SDPagePresetInfo none(static_cast<vys__array*>(nullptr));
         make.AddPagePresetInfo(none);
         ASSERT_EQ(make.GetPagePresetInfoCount(), 1);
         // The outer array is the list in slot 0, and the inner one is its first row.
         const vys__array* row = make.GetRequest()->mParams->GetArray(0)->GetArray(0);
         EXPECT_NE(row, pages.GetRow());
         EXPECT_EQ(row->GetInt(0), 80);
         // Only field 0 was set, yet field 1 is present in the copy, because unset fields are
         // filled in when the row is added.
         EXPECT_NE(row->GetItem(1), nullptr) << "completed: every field travels";
       }},
      {"AttachFileGrowsTheSlotsListUnderItsName",
       [] {
         SCPutContentFiles put;
         put.AddContentFile(File(L"/tmp/a.xml"), "AdjuntoContenido");
         put.AddContentFile(File(L"/tmp/b.xml"), "AdjuntoContenido");
         // Paths go to slot 3 as plain texts, apart from the files in slot 2.
         put.AddPathParam3(L"x/c.xml");
         const vys__array* files = put.GetRequest()->mParams->GetArray(2);
         ASSERT_NE(files, nullptr);
         ASSERT_EQ(files->__sizeitem, 2);
         for (int i = 0; i < 2; ++i)
           EXPECT_EQ(files->GetAttachedFileName(i), L"AdjuntoContenido");
         EXPECT_EQ(put.GetRequest()->mParams->GetArray(3)->GetString(0), L"x/c.xml");

         SCUploadDocumentPreview preview;
         // The second argument is not the name stored in the slot: the slot's entry is called
         // DocumentPreview whatever is passed here, "PDF" in this case.
         preview.SetPreviewFile(File(L"/tmp/p.pdf"), "PDF");
         EXPECT_EQ(preview.GetRequest()->mParams->GetArray(0)->GetAttachedFileName(0), L"DocumentPreview");
         SCPutDocument document;
         document.AddEditorFile(File(L"/tmp/e.zed"), "EIEditorDoc", L"EIEditorDoc");
         EXPECT_EQ(document.GetRequest()->mParams->GetArray(10)->GetAttachedFileName(0), L"EIEditorDoc");
       }},
      {"ParameterReadersOfEmptySlotsAndOtherKinds",
       [] {
         SCCreateDocPages create;
         EXPECT_FALSE(create.GetBoolParam7());
         EXPECT_EQ(create.GetIntParam0(), 0);
         EXPECT_EQ(create.GetParamCount2(), 0);
         EXPECT_EQ(create.GetListIntParam2(0), 0);
         // Items of the wrong kind are planted on purpose. The readers do not convert: the int 1
         // is not read as true, nor the text "5" as the number 5.
         create.GetRequest()->mParams->SetInt(7, 1);
         create.GetRequest()->mParams->SetString(0, L"5");
         EXPECT_FALSE(create.GetBoolParam7()) << "an int is not a bool";
         EXPECT_EQ(create.GetIntParam0(), 0) << "a text is not an int";
         SCMakeDocumentPDF make;
         make.SetIntParam4(9);
         EXPECT_EQ(make.GetStringParam6(), L"");
         make.SetStringParam6(L"editor.zed");
         EXPECT_EQ(make.GetStringParam6(), L"editor.zed");
       }},
      {"IntNOfAListOutOfRange",
       [] {
         SCMakeDocumentPDF make;
         make.AddIntParam5(11);
         make.AddIntParam5(12);
         EXPECT_EQ(make.GetParamCount5(), 2);
         EXPECT_EQ(make.GetListIntParam5(1), 12);
         // The list holds indexes 0 and 1, so 3 and -1 both fall outside and give 0, the same
         // answer as for a slot with no list.
         EXPECT_EQ(make.GetListIntParam5(3), 0);
         EXPECT_EQ(make.GetListIntParam5(-1), 0);
         SCApplyPasteDocBoxes paste;
         EXPECT_EQ(paste.GetListIntParam2(0), 0) << "no list";
       }},
      {"RowNMissingLeavesTheRecord",
       [] {
         SCMakeDocumentPDF make;
         SDAdjustEi adjust;
         adjust.SetIntField0(3);
         make.AddAdjustEi(adjust);
         SDAdjustEi target;
         // 99 is a marker: the failed read of row 5 must leave it alone, while the read of row 0
         // overwrites it with 3.
         target.SetIntField0(99);
         EXPECT_FALSE(make.GetAdjustEi(5, target));
         EXPECT_EQ(target.GetEiId(), 99);
         ASSERT_TRUE(make.GetAdjustEi(0, target));
         EXPECT_EQ(target.GetEiId(), 3);
       }},
      {"ResultReadersWithoutResponse",
       [] {
         SCLogin login;
         EXPECT_EQ(login.GetResultInt0(), 0);
         EXPECT_EQ(login.GetUserName(), L"");
         EXPECT_EQ(login.GetAutoSaveMinutes(), 0);
         SCGetSchemaAndContent content;
         // Starts at a value other than zero, so the check below proves that the reader sets the
         // length even when it returns null.
         int length = 5;
         EXPECT_EQ(content.GetContent(length), nullptr);
         EXPECT_EQ(length, 0);
         EXPECT_EQ(content.GetResultObject4(), nullptr);
         SCExecuteDynamicQuery query;
         EXPECT_EQ(query.GetResultCount2(), 0);
         EXPECT_EQ(query.GetResultObject2(0), nullptr);
         SCGetUserPrivileges privileges;
         SDPrivilegeGroup group;
         EXPECT_EQ(privileges.GetPrivilegeGroupCount(), 0);
         EXPECT_FALSE(privileges.GetConfigUnitGroup(0, group));
         SCGetPreferences preferences;
         EXPECT_FALSE(preferences.GetResultBool(3));
         EXPECT_EQ(preferences.GetResultString(20), L"");
         SCGetPagePrintPreset preset;
         EXPECT_EQ(preset.GetPresetName(), L"");
         SCRegisterDocBoxes boxes;
         SDCreateEI created;
         EXPECT_FALSE(boxes.GetCreateEI(0, created));
       }},
      {"ResultReadersOfAnAnswer",
       [] {
         SCGetSchemaAndContent content;
         // Five data slots, 0 to 4. Slot 0 is left unset, and the schema reader is expected to
         // return null further down.
         vys__CResponseData* response = HeapResponse(5);
         const unsigned char xml[] = "<ei/>";
         response->mData->SetBase64(1, xml, 5);
         response->mData->SetInt(2, 1);
         response->mData->SetString(3, L"nota.xsd");
         vys__array* object = HeapArray(4);
         object->SetInt(0, 6);
         object->SetInt(3, 44);
         response->mData->SetArray(4, object);
         // The object is freed before it is read back, so SetArray must have stored a copy.
         delete object;
         content.SetResponse(response);
         int length = 0;
         const unsigned char* bytes = content.GetContent(length);
         ASSERT_EQ(length, 5);
         EXPECT_EQ(std::memcmp(bytes, xml, 5), 0);
         EXPECT_EQ(content.GetSchema(length), nullptr);
         EXPECT_EQ(content.GetResultInt2(), 1);
         EXPECT_EQ(content.GetSchemaName(), L"nota.xsd");
         // The reader hands over a new object that the caller owns, here released at the end of
         // the check.
         const std::unique_ptr<SOBase> item = content.GetResultObject4();
         ASSERT_NE(item, nullptr);
         EXPECT_EQ(item->GetIntField3(), 44);
       }},
  };
  return rows;
}

TEST(ModelCommandSlots, PatternTable)
{
  for (const PatternRow& row : PatternRows()) {
    // The trace lasts for one turn of the loop, so a failure inside a check is reported with that
    // row's name.
    SCOPED_TRACE(row.name);
    row.check();
  }
}

/// The source file of a throw site, without its folders.
std::string FileNameOf(const char* path)
{
  const std::string text = path != nullptr ? path : "";
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  // With one, "soap/Commands/SCMakePDF.cpp" becomes "SCMakePDF.cpp".
  return text.substr(text.find_last_of('/') + 1);
}

template <class Command>
class ResultWriters : public ::testing::Test
{
};

// Ties a command to the source file that its exceptions must name, so one test body can serve both
// classes.
struct MakeDocumentPdfFile {
  using Command = SCMakeDocumentPDF;
  static constexpr const char* kFile = "SCMakeDocumentPDF.cpp";
};
struct MergeRelatedFile {
  using Command = SCMergeRelatedInDesignDoc;
  static constexpr const char* kFile = "SCMergeRelatedInDesignDoc.cpp";
};
using WriterCommands = ::testing::Types<MakeDocumentPdfFile, MergeRelatedFile>;
TYPED_TEST_SUITE(ResultWriters, WriterCommands);

// Writing a result needs a response with data. The exception must also carry the throw site, so
// the message in a log leads to the right command although the text is the same for both.
TYPED_TEST(ResultWriters, WithoutResponseDataThrowCode36NamingTheirSource)
{
  using Command = typename TypeParam::Command;
  const std::vector<std::pair<const char*, std::function<void(Command&)>>> writers = {
      {"SetPdfFilename", [](Command& command) { command.SetPdfFilename(L"doc.pdf"); }},
      {"AddBoxOverflow",
       [](Command& command) {
         SDBoxOverflowInfo overflow;
         command.AddBoxOverflow(overflow);
       }},
  };
  for (const auto& [function, write] : writers) {
    // Covers the two ways data can be missing: no response at all, and a response whose data is
    // null.
    for (const bool withEmptyResponse : {false, true}) {
      SCOPED_TRACE(std::string(function) + (withEmptyResponse ? " with a response without data" : ""));
      Command command;
      if (withEmptyResponse)
        command.SetResponse(new vys__CResponseData);
      try {
        write(command);
        // Reached only if the writer returned normally; without it, a writer that did not throw
        // would pass unnoticed.
        ADD_FAILURE() << "no exception";
      } catch (const VyException& error) {
        EXPECT_EQ(error.GetCode(), ERR_ERROR_INTERNO);
        EXPECT_EQ(error.GetMessage(), "ZelDev: Response data is null.");
        EXPECT_EQ(FileNameOf(error.GetThrowFile()), TypeParam::kFile);
        ASSERT_NE(error.GetThrowFunction(), nullptr);
        // Searches for the name instead of comparing it, since the recorded function text may hold
        // more than the bare name.
        EXPECT_NE(std::string(error.GetThrowFunction()).find(function), std::string::npos)
            << error.GetThrowFunction();
      }
    }
  }
}

TYPED_TEST(ResultWriters, WriteTheFileNameAndAppendOverflowRows)
{
  using Command = typename TypeParam::Command;
  Command command;
  command.SetResponse(HeapResponse(2));
  command.SetPdfFilename(L"U3_D7.pdf");
  // The second name must replace the first, not be added to it.
  command.SetPdfFilename(L"U3_D8.pdf");
  // Values grow with the row, so a mix-up of rows or fields shows: row 1 holds 2, 20 and 200.
  for (int ei = 1; ei <= 2; ++ei) {
    SDBoxOverflowInfo overflow;
    overflow.SetEiId(ei);
    overflow.SetNodeId(10 * ei);
    overflow.SetOverflowChars(100 * ei);
    command.AddBoxOverflow(overflow);
  }
  SDBoxOverflowInfo rowless(static_cast<vys__array*>(nullptr));
  // Unlike the page preset appender, which skips a record without a row, this writer throws, and
  // the count below stays at 2.
  EXPECT_THROW(command.AddBoxOverflow(rowless), VyException);

  EXPECT_EQ(command.GetPdfFilename(), L"U3_D8.pdf");
  ASSERT_EQ(command.GetBoxOverflowCount(), 2);
  SDBoxOverflowInfo read;
  ASSERT_TRUE(command.GetBoxOverflow(1, read));
  EXPECT_EQ(read.GetEiId(), 2);
  EXPECT_EQ(read.GetNodeId(), 20);
  EXPECT_EQ(read.GetOverflowChars(), 200);
}

} // namespace
