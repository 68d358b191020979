// The commands' own readers over hand-built answers: flat tuples and flat lists, lists at other
// data slots, id lists, byte buffers, the default schema and the searches of parameter and
// preference rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "soap/Commands/CommandTestData.h"
#include "soap/Commands/SCCheckBinaryExist.h"
#include "soap/Commands/SCExecuteQuery.h"
#include "soap/Commands/SCExportGroup.h"
#include "soap/Commands/SCGetAutoloadLibrary.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"
#include "soap/Commands/SCGetDocuments.h"
#include "soap/Commands/SCGetEITypes.h"
#include "soap/Commands/SCGetQueriesBinaryData.h"
#include "soap/Commands/SCGetSchemas.h"
#include "soap/Commands/SCGetSchemasTrans.h"
#include "soap/Commands/SCGetUserPref.h"
#include "soap/Commands/SCGetUsers.h"
#include "soap/Commands/SCImportBinaries.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SOUser.h"

namespace {

using command_test::HeapArray;
using command_test::HeapResponse;
using command_test::kHeap;
using command_test::Put;

/// A heap row whose field 0 holds `id` (and field 1 `text` when given).
vys__array* ReaderRow(int size, int id, const wchar_t* text = nullptr)
{
  // All slots start null, so a test can leave a field absent or fill it later. The row has no
  // owner until Put hands it to a list or to the answer's data.
  vys__array* row = HeapArray(size);
  row->SetInt(0, id);
  // Without text, slot 1 stays null, which leaves it free for tests that need an integer there,
  // such as the user row's 44.
  if (text != nullptr)
    row->SetString(1, text);
  return row;
}

// Pair i stands in slots 2i and 2i+1. The count covers complete pairs only, but GetQuery is not
// bound by it and still reads the id of a trailing half pair.
TEST(FlatTupleReaders, QueryPairsCountCompletePairsOnly)
{
  SCGetQueriesBinaryData command;
  // Start values that no answer here contains, so an untouched output differs from one set to zero
  // or empty.
  int id = -5;
  std::wstring name = L"unchanged";
  // With no response attached the outputs stay as they were. Once there is a response, an index
  // past the end writes zero instead.
  command.GetQuery(0, id, name);
  EXPECT_EQ(command.GetQueryCount(), 0);
  EXPECT_EQ(id, -5);
  EXPECT_EQ(name, L"unchanged");

  vys__CResponseData* response = HeapResponse(5);
  // Five slots make 5 / 2 = 2 complete pairs; slot 4 holds an id with no name after it.
  response->mData->SetInt(0, 11);
  response->mData->SetString(1, L"Photos");
  response->mData->SetInt(2, 12);
  response->mData->SetInt(3, 99);  // a name of another kind
  response->mData->SetInt(4, 13);
  command.SetResponse(response);
  EXPECT_EQ(command.GetQueryCount(), 2);
  command.GetQuery(0, id, name);
  EXPECT_EQ(id, 11);
  EXPECT_EQ(name, L"Photos");
  // A name slot of the wrong kind reads as empty text, yet the pair counts and its id is
  // delivered.
  command.GetQuery(1, id, name);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(name, L"");
  command.GetQuery(2, id, name);  // the incomplete pair
  EXPECT_EQ(id, 13);
  EXPECT_EQ(name, L"");
  // Doubling this index gives 3000000000, more than a 32-bit int can hold, so the reader has to
  // treat it as past the end. The id held 13 before, so the zero shows that it was written.
  command.GetQuery(1500000000, id, name);
  EXPECT_EQ(id, 0);
}

TEST(FlatTupleReaders, AuxDataFieldsAreGroupsOfFour)
{
  SCGetDefAuxDataInstPub command;
  int id = -1, type = -1, listId = -1;
  std::wstring name = L"unchanged";
  command.GetField(0, id, type, name, listId);
  EXPECT_EQ(command.GetFieldCount(), 0);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(name, L"unchanged");

  vys__CResponseData* response = HeapResponse(9);
  // Group g fills slots 4g to 4g + 3 with id, type, name and list id; group 1 is slots 4 to 7 with
  // 101, 7, Colour and 31.
  for (int group = 0; group < 2; ++group) {
    response->mData->SetInt(4 * group, 100 + group);
    response->mData->SetInt(4 * group + 1, 7);
    response->mData->SetString(4 * group + 2, group == 0 ? L"Section" : L"Colour");
    response->mData->SetInt(4 * group + 3, 30 + group);
  }
  // A ninth slot starts a third group without completing it: 9 / 4 = 2 groups are counted. Reading
  // group 2 gives the id 102 from slot 8 and zero or empty text for slots 9 to 11, replacing the
  // values left from group 1.
  response->mData->SetInt(8, 102);
  command.SetResponse(response);
  EXPECT_EQ(command.GetFieldCount(), 2);
  command.GetField(1, id, type, name, listId);
  EXPECT_EQ(id, 101);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(name, L"Colour");
  EXPECT_EQ(listId, 31);
  command.GetField(2, id, type, name, listId);
  EXPECT_EQ(id, 102);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(name, L"");
  EXPECT_EQ(listId, 0);
}

TEST(FlatListReaders, RowsStandInTheDataItself)
{
  SCGetEITypes types;
  vys__CResponseData* response = HeapResponse(3);
  // The rows go straight into the data array, not into a list at slot 0. The integer between them
  // still counts towards GetFlatCount but cannot be read as a type.
  Put(response->mData, 0, ReaderRow(5, 101, L"Article"));
  response->mData->SetInt(1, 4);
  Put(response->mData, 2, ReaderRow(5, 102, L"Caption"));
  types.SetResponse(response);
  EXPECT_EQ(types.GetFlatCount(), 3);
  SDEIType type(kHeap);
  ASSERT_TRUE(types.GetType(2, type));
  EXPECT_EQ(type.GetIntField0(), 102);
  EXPECT_EQ(type.GetStringField1(), L"Caption");
  // Marks the record, so the two refused reads that follow can be seen to leave it alone: index 1
  // holds an integer and index 3 is past the end.
  type.SetIntField0(1);
  EXPECT_FALSE(types.GetType(1, type));
  EXPECT_FALSE(types.GetType(3, type));
  EXPECT_EQ(type.GetIntField0(), 1);

  SCGetUsers users;
  // The previous answer now belongs to its command, so the variable is free to take a new one.
  response = HeapResponse(1);
  vys__array* user = ReaderRow(5, 13);
  user->SetInt(1, 44);
  user->SetString(3, L"jdoe");
  Put(response->mData, 0, user);
  users.SetResponse(response);
  SOUser view(kHeap);
  ASSERT_TRUE(users.GetUser(0, view));
  EXPECT_EQ(view.GetIntField1(), 44);
  EXPECT_EQ(view.GetStringField3(), L"jdoe");
}

// Each list gets its own number, 70 in the object row and 71 in the result row, so a reader that
// looks in the wrong data slot fails the comparison.
TEST(ListReaders, CommandsWhoseListsStandAtOtherDataSlots)
{
  SCExecuteQuery query;
  vys__CResponseData* response = HeapResponse(3);
  vys__array* ids = HeapArray(1);
  Put(ids, 0, ReaderRow(4, 70));
  Put(response->mData, 0, ids);
  response->mData->SetInt(1, 250);
  vys__array* objects = HeapArray(1);
  vys__array* page = ReaderRow(45, 5);
  page->SetInt(1, 71);
  Put(objects, 0, page);
  Put(response->mData, 2, objects);
  query.SetResponse(response);
  EXPECT_EQ(query.GetResultInt1(), 250);
  EXPECT_EQ(query.GetResultCount2(), 1);
  SDObject object(kHeap);
  ASSERT_TRUE(query.GetObject(0, object));
  EXPECT_EQ(object.GetIntField0(), 70);
  const std::unique_ptr<SOBase> result = query.GetResultObject(0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetIntField1(), 71);
  // The qualified name runs the base class's reader even where the command has its own version.
  EXPECT_EQ(query.SoapCommand::GetResultObject(0), nullptr);  // slot 0 holds plain object rows

  SCImportBinaries import;
  response = HeapResponse(2);
  vys__array* imported = HeapArray(1);
  Put(imported, 0, ReaderRow(20, 812));
  // Slot 0 stays null; the reader must take its rows from slot 1.
  Put(response->mData, 1, imported);
  import.SetResponse(response);
  EXPECT_EQ(import.GetResultCount1(), 1);
  SDInfoBinaries binary(kHeap);
  ASSERT_TRUE(import.GetInfoBinaries(0, binary));
  EXPECT_EQ(binary.GetIntField0(), 812);
}

TEST(ListReaders, SynchronisationAndDocumentFetchAnswers)
{
  SCSyncDocPages sync;
  vys__CResponseData* response = HeapResponse(4);
  vys__array* pages = HeapArray(2);
  Put(pages, 0, ReaderRow(21, 1));
  Put(pages, 1, ReaderRow(21, 2));
  Put(response->mData, 0, pages);
  // The server document is a single record placed directly in slot 1, whereas the pages in slot 0
  // are wrapped in a list.
  Put(response->mData, 1, ReaderRow(29, 900));
  response->mData->SetBool(2, true);
  response->mData->SetInt(3, 33);
  sync.SetResponse(response);
  SDInfoSyncDocPages page(kHeap);
  ASSERT_TRUE(sync.GetSyncPage(1, page));
  EXPECT_EQ(page.GetIntField0(), 2);
  SDInfoDoc server(kHeap);
  ASSERT_TRUE(sync.GetServerDocument(server));
  EXPECT_EQ(server.GetIntField0(), 900);
  EXPECT_TRUE(sync.GetResultBool2());
  EXPECT_EQ(sync.GetResultInt3(), 33);

  SCGetDocuments fetch;
  response = HeapResponse(2);
  vys__array* documents = HeapArray(1);
  vys__array* document = ReaderRow(8, 400);
  document->SetInt(1, 3);
  document->SetInt(7, 1200);
  Put(documents, 0, document);
  Put(response->mData, 0, documents);
  vys__array* items = HeapArray(1);
  Put(items, 0, HeapArray(1));
  // Put stores the pointer without copying, so the inner array can still be filled through its
  // parent.
  items->GetArray(0)->SetInt(0, 0);
  Put(response->mData, 1, items);
  fetch.SetResponse(response);
  SCGetDocuments::SDGDInfoDoc info(kHeap);
  // The record reports eight fields before any row is read; field 7, checked below, is therefore
  // the last one.
  EXPECT_EQ(info.GetFieldCount(), 8);
  ASSERT_TRUE(fetch.GetGDInfoDoc(0, info));
  EXPECT_EQ(info.GetIntField0(), 400);
  EXPECT_EQ(info.GetIntField1(), 3);
  EXPECT_EQ(info.GetIntField7(), 1200);
  SDArrayInfoEI editorialItems(kHeap);
  EXPECT_TRUE(fetch.GetArrayInfoEI(editorialItems));
}

TEST(IdListReaders, ItemsPastTheEndReadAsZero)
{
  SCGetAutoloadLibrary autoload;
  EXPECT_EQ(autoload.GetLibraryId(0), 0);
  vys__CResponseData* response = HeapResponse(1);
  // The slot starts null; the appends build the id list 8, 9 inside it, so index 1 reads 9 and
  // index 2 is past the end.
  response->mData->AppendInt(0, 8);
  response->mData->AppendInt(0, 9);
  autoload.SetResponse(response);
  EXPECT_EQ(autoload.GetLibraryId(1), 9);
  EXPECT_EQ(autoload.GetLibraryId(2), 0);
  // A negative index also gives zero, so callers cannot tell a missing item from a stored id of 0.
  EXPECT_EQ(autoload.GetLibraryId(-1), 0);

  SCCheckBinaryExist exist;
  response = HeapResponse(1);
  response->mData->AppendInt(0, 40);
  exist.SetResponse(response);
  EXPECT_EQ(exist.GetBinaryCount(), 1);
  EXPECT_EQ(exist.GetBinaryId(0), 40);
  EXPECT_EQ(exist.GetBinaryId(1), 0);
}

TEST(ScalarReaders, CatalogueBytesAndDefaultSchema)
{
  SCGetSchemasTrans translations;
  // Starts nonzero to prove that the reader resets the length when there is no catalogue.
  int length = 7;
  EXPECT_EQ(translations.GetCatalogue(length), nullptr);
  EXPECT_EQ(length, 0);
  vys__CResponseData* response = HeapResponse(1);
  const unsigned char bytes[] = {0xde, 0x12, 0x04, 0x95};
  response->mData->SetBase64(0, bytes, 4);
  translations.SetResponse(response);
  const unsigned char* catalogue = translations.GetCatalogue(length);
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(catalogue[3], 0x95);

  SCGetSchemas schemas;
  EXPECT_EQ(schemas.GetDefaultSchemaId(), -1);
  response = HeapResponse(2);
  // Digits sent as text are not converted: the default schema must be an integer, otherwise the
  // result is -1.
  response->mData->SetString(1, L"4");
  schemas.SetResponse(response);
  EXPECT_EQ(schemas.GetDefaultSchemaId(), -1);
  response = HeapResponse(2);
  // Zero is a valid schema id, which is why absence is reported as -1.
  response->mData->SetInt(1, 0);
  schemas.SetResponse(response);
  EXPECT_EQ(schemas.GetDefaultSchemaId(), 0);
}

TEST(Searches, ExportParameterNamesMatchExactly)
{
  SCExportGroup command;
  SDExportParam found(kHeap);
  EXPECT_FALSE(command.FindParam(L"URL", found));

  vys__CResponseData* response = HeapResponse(1);
  // Name is at field 0 and value at field 2. The list holds a lower-case name, an integer that is
  // no row, and two rows with the same name, of which the first wins.
  vys__array* list = HeapArray(4);
  Put(list, 0, HeapArray(3));
  list->GetArray(0)->SetString(0, L"url");
  list->GetArray(0)->SetString(2, L"lower");
  list->SetInt(1, 5);
  Put(list, 2, HeapArray(3));
  list->GetArray(2)->SetString(0, L"URL");
  list->GetArray(2)->SetString(2, L"http://example.org/a");
  Put(list, 3, HeapArray(3));
  list->GetArray(3)->SetString(0, L"URL");
  list->GetArray(3)->SetString(2, L"second");
  Put(response->mData, 0, list);
  command.SetResponse(response);

  ASSERT_TRUE(command.FindParam(L"URL", found));
  EXPECT_EQ(found.GetStringField2(), L"http://example.org/a");
  ASSERT_TRUE(command.FindParam(L"url", found));
  EXPECT_EQ(found.GetStringField2(), L"lower");
  EXPECT_FALSE(command.FindParam(L"URL ", found));
  // An empty name finds nothing; the integer at index 1 must not pass for a row with an empty
  // name. Failed searches leave the record at its last hit.
  EXPECT_FALSE(command.FindParam(L"", found));
  EXPECT_EQ(found.GetStringField2(), L"lower");
}

/// A preference row: id at 0, value at 6, the qualifiers at 9 and 10, key at 11.
vys__array* Preference(int id, int field9, const wchar_t* key, const wchar_t* text, int number)
{
  vys__array* row = HeapArray(12);
  row->SetInt(0, id);
  if (text != nullptr)
    row->SetString(6, text);
  else
    row->SetInt(6, number);
  // The two qualifiers are compared with fields 1 and 2 of a request, and the key with its field
  // 3.
  row->SetInt(9, field9);
  row->SetInt(10, 0);
  row->SetString(11, key);
  return row;
}

SDUserPref Request(int id, int field1, const wchar_t* key)
{
  SDUserPref request(kHeap);
  request.SetIntField0(id);
  request.SetIntField1(field1);
  request.SetIntField2(0);
  request.SetStringField3(key);
  return request;
}

TEST(Searches, PreferencesMatchOnIdQualifiersAndKey)
{
  SCGetUserPref command;
  SOAuxData found(kHeap);
  EXPECT_FALSE(command.FindPref(Request(39, 0, L"panel"), found));
  EXPECT_EQ(command.GetPrefValue(Request(39, 0, L"panel")), L"");

  vys__CResponseData* response = HeapResponse(1);
  // The first three rows differ from each other in one qualifier or in key length only, so
  // ignoring either part of the match would return the wrong text.
  vys__array* list = HeapArray(5);
  Put(list, 0, Preference(39, 0, L"panel", L"first", 0));
  Put(list, 1, Preference(39, 1, L"panel", L"second", 0));
  Put(list, 2, Preference(39, 0, L"panels", L"longer key", 0));
  Put(list, 3, Preference(23, 0, L"", nullptr, 17));
  // This bare integer equals a searched id but is not a row, so the search has to pass over it.
  list->SetInt(4, 39);
  Put(response->mData, 0, list);
  command.SetResponse(response);

  ASSERT_TRUE(command.FindPref(Request(39, 1, L"panel"), found));
  EXPECT_EQ(found.GetIntField9(), 1);
  EXPECT_EQ(command.GetPrefValue(Request(39, 0, L"panel")), L"first");
  EXPECT_EQ(command.GetPrefValue(Request(39, 1, L"panel")), L"second");
  EXPECT_EQ(command.GetPrefValue(Request(39, 0, L"panels")), L"longer key");
  // Keys match as a whole: the shorter "pane" finds neither "panel" nor "panels".
  EXPECT_EQ(command.GetPrefValue(Request(39, 0, L"pane")), L"");
  EXPECT_EQ(command.GetPrefValue(Request(39, 2, L"panel")), L"");
  // An empty key can match when the row's key is empty too. FindPref is needed to see this hit,
  // because GetPrefValue returns empty text both for a missing row and for a numeric value.
  EXPECT_TRUE(command.FindPref(Request(23, 0, L""), found));
  EXPECT_EQ(command.GetPrefValue(Request(23, 0, L"")), L"");  // a number, not text
}

} // namespace
