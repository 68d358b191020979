// The command object: name table, ownership of request and response, the generic slot accessors,
// transactions and the readers of error, information, update group and result rows.

#include "soap/Commands/SoapCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCCheckOut.h"
#include "soap/Commands/SCCreateEI.h"
#include "soap/Commands/SCGetCE.h"
#include "soap/Commands/SCGetCEPageStages.h"
#include "soap/Commands/SCGetLastDocument.h"
#include "soap/Commands/SCUnlockDocument.h"
#include "soap/Commands/SCVerifyBinaries.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SOPage.h"
#include "soap/SoapWire.h"
#include "soap/Commands/CommandTestData.h"

namespace {

using command_test::HeapArray;
using command_test::HeapResponse;
using command_test::Put;
using soap_test::WireContext;

// Every display name by code, blanks included, as the server's tables spell them.
const std::array<std::wstring, 323> kCommandNames = {
    /*   0 */ L"Unknown", L"Checkin", L"Put content files", L"Get users groups", L"Get query privileges",
    /*   5 */ L"Set query privileges", L"Get queries", L"Get CE", L"Get publicity configuration", L"",
    /*  10 */ L"", L"Set publicity configuration", L"Get publicity fields", L"", L"",
    /*  15 */ L"Edit publicity field", L"Get inst. pub.", L"", L"", L"Get aux data inst. pub.",
    /*  20 */ L"", L"Delete publicity", L"Add edit user", L"Get user data", L"Add group",
    /*  25 */ L"Delete group", L"Delete users", L"Export group", L"Create pages", L"Get document preview",
    /*  30 */ L"Get object pages", L"Get departments", L"Get users", L"Get publications", L"Set publicity",
    /*  35 */ L"Set departments", L"Get pub. instances", L"Get instances groups", L"Get queues", L"",
    /*  40 */ L"", L"Get privileges list", L"Get privileges", L"Set privileges", L"Get user privileges",
    /*  45 */ L"Get groups", L"Get activity parameters", L"Execute activity query", L"Checkout", L"Download documents",
    /*  50 */ L"Checkin", L"Import create pages", L"Register document pages", L"Synchronize document pages", L"Get shortcuts",
    /*  55 */ L"Get preferences", L"", L"Delete objects", L"Login", L"Logout",
    /*  60 */ L"Modify contents sequence", L"", L"", L"Get transformas", L"Get activity queries",
    /*  65 */ L"Add publication", L"Add instance group", L"Add instance pubb.", L"Undo checkout", L"Get last document",
    /*  70 */ L"", L"", L"", L"Get object function", L"Unlock document",
    /*  75 */ L"Create EI", L"Get schemas", L"Get EI tpes", L"Checkout binaries", L"Undo checkout binaries",
    /*  80 */ L"Import binaries", L"", L"Get queries binary data", L"Download thumbnails", L"",
    /*  85 */ L"", L"", L"", L"", L"Get file types",
    /*  90 */ L"", L"Get binary info", L"Create task", L"Get task users", L"Set task users",
    /*  95 */ L"Get user preferences", L"Set user preferences", L"Get binary file properties", L"Delete binaries", L"Get binary interchange",
    /* 100 */ L"Check binary exists", L"Make PDF", L"Register engine", L"Unregister engine", L"Get binary aux data",
    /* 105 */ L"Generate task name", L"Enumerate version control", L"Delete version control", L"", L"Download document verision",
    /* 110 */ L"Change schema", L"Get user photo", L"Get schema and content", L"Get presets", L"Set presets",
    /* 115 */ L"Get page stages", L"Set stages", L"Download binaries", L"", L"Create documetn name",
    /* 120 */ L"", L"Get object stage info", L"Get objfunc real", L"Get maxidcajadoc", L"Set maxidcajadoc",
    /* 125 */ L"", L"Get queue commands", L"Get object preview", L"Get task management", L"Priorize task",
    /* 130 */ L"Assign task", L"", L"Get direct query parameters", L"Get pages to checkout", L"Import doc styles",
    /* 135 */ L"Get doc styles", L"Checkout Documents styles", L"Checkin Document Styles", L"Assign styles document", L"Delete styles documents",
    /* 140 */ L"Download styles documents", L"Kill user", L"Get user info", L"Check deleted object", L"Get object childs",
    /* 145 */ L"Get CE page stages", L"Get scopes", L"Get objfunc types", L"Set scopes", L"Get actions",
    /* 150 */ L"Set actions", L"Get object actions", L"Check action on page stages", L"Generate default EI Name", L"Get query definition",
    /* 155 */ L"Get definition auxiliar data list", L"", L"Get inst pub stages", L"Import libraries", L"Get libraries",
    /* 160 */ L"Check out libraries", L"Check in libraries", L"Delete libraries", L"Get default auxiliar data for libraries", L"Create obj func",
    /* 165 */ L"Run channel", L"Get channels", L"Get channels exec", L"Get ei stages", L"Update default channels",
    /* 170 */ L"Get Entity Information", L"Set property", L"Get documents", L"Get templates", L"Get default auxiliar data documents",
    /* 175 */ L"", L"", L"", L"", L"Change publicity field order",
    /* 180 */ L"Put document", L"Get definition auxiliar data for publicity", L"Get Publicity", L"Put Publicity", L"Get Publicity from page",
    /* 185 */ L"Assign template", L"Assign object function", L"Download file from virtual path", L"Download file from virtual path", L"Get all child pages",
    /* 190 */ L"Purge documents", L"Load filter", L"Save filter", L"Delete filter", L"Update publicity page",
    /* 195 */ L"Delete publicity page", L"Add sketches", L"Delete Sketches", L"Get Sketches from page", L"Get nofify from publicity",
    /* 200 */ L"Remove all publicity notify", L"Create documents", L"Create document", L"Duplicate instance group", L"Get stages",
    /* 205 */ L"Get instance group templates", L"Get instance group stages", L"Modify page order", L"Apply document pages", L"Assign folio",
    /* 210 */ L"Update publicity", L"Duplicate page", L"", L"Download preview", L"Get object version",
    /* 215 */ L"Join pages", L"Detach pages", L"Assign num folio", L"Download priority", L"Assign priority",
    /* 220 */ L"Delete document from pages", L"Get EIs", L"Get default auxiliar data EI", L"", L"Create editor pages",
    /* 225 */ L"EIEditor checkout", L"Get EI schema", L"EIEditor checkin", L"Get user layout configuration", L"Set user layout configuration",
    /* 230 */ L"Register editor pages", L"Get object attached files", L"Get download path", L"Undo object attached files", L"Upload object attached files",
    /* 235 */ L"Download object attached files", L"Make Document pdf", L"Update object attached files", L"Generate document information", L"Upload document preview",
    /* 240 */ L"Get page print preset", L"Set message", L"Get message list", L"Set message confirmation date", L"ZelEditor do checkout",
    /* 245 */ L"ZelEditor get readonly documents", L"ZelEditor import documents", L"link adjustment ei", L"Put query definition", L"Get object function stages",
    /* 250 */ L"Get object function class", L"Get generators task name", L"Get generators doc name", L"Undo get documents", L"Unassign task",
    /* 255 */ L"Set tasks finished as obsolete", L"Set tasks as obsolete", L"Set tasks management", L"Import content", L"Get transformation id",
    /* 260 */ L"Get possible object function", L"Get export group list", L"Get tasks Finished not obsolete", L"Filters objects", L"Delete publication",
    /* 265 */ L"Delete instance group", L"Delete query", L"Execute query", L"Execute dynamic query", L"Filter dynamic query",
    /* 270 */ L"Upload virtual path", L"Delete virtual path file", L"Place eis", L"Exec place eis", L"Get ei parents",
    /* 275 */ L"Get valid next page stages", L"Get valid next ei stages", L"Upload file", L"Get custom PI Data", L"Convert document to template",
    /* 280 */ L"GetEI type", L"Create related ZelEditor document from indesign page", L"", L"Create related ZelEditor document from indesign document", L"Upload ZelEditor document",
    /* 285 */ L"", L"Get document info", L"Disable login", L"", L"Get autoload read only library",
    /* 290 */ L"", L"Delete related ZelEditor document from indesign document", L"Paste document boxes", L"Apply paste document boxes", L"Apply paste document boxes",
    /* 295 */ L"Duplicate objects", L"Get binary file type", L"Get binary stage", L"Verify binaries", L"Get info EI layout page",
    /* 300 */ L"Initialize database backup", L"Copy publication instance", L"Get dummy layout", L"Get dummy layout page", L"Make hierarchy object function",
    /* 305 */ L"Delete hierarchy object function", L"Get heritage", L"Add schema", L"Download schema", L"Delete schema",
    /* 310 */ L"Add ei type", L"Delete ei type", L"Enumerate checkout filename", L"Reset user layout", L"Copy file to backup repository",
    /* 315 */ L"Delete orphan documents", L"Get AI Setup", L"Download export file", L"", L"",
    /* 320 */ L"", L"", L"",
};

// Walks the codes 0 to 322 and compares each name with the entry at the same index. The array size
// is fixed at 323, so one name too many does not compile, but one too few only leaves a blank at
// the end; a new code needs both the size and the entry changed.
TEST(SoapCommandNames, EveryCodeHasItsTableEntry)
{
  for (int code = 0; code < static_cast<int>(kCommandNames.size()); ++code) {
    SCOPED_TRACE(code);
    // The null request makes no difference to the lookup: the name comes from the code given to
    // the constructor.
    EXPECT_EQ(SoapCommand(code, nullptr).GetCommandName(), kCommandNames[static_cast<std::size_t>(code)]);
  }
}

// Repeats a few codes as literals, so a name that slipped by one position in both long tables
// still shows here. A blank is the answer both for unnamed codes inside the table, such as 9 and
// 322, and for codes outside it, such as -1 and 323, so callers cannot tell the two apart by name.
TEST(SoapCommandNames, KnownCodesAndCodesOutsideTheTable)
{
  struct Row {
    int code;
    const wchar_t* name;
  };
  const Row rows[] = {
      {80, L"Import binaries"}, {158, L"Import libraries"},  {9, L""},   {322, L""},
      {109, L"Download document verision"}, {187, L"Download file from virtual path"},
      {188, L"Download file from virtual path"}, {293, L"Apply paste document boxes"},
      {294, L"Apply paste document boxes"}, {-1, L""}, {323, L""}, {100000, L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(SoapCommand(row.code, nullptr).GetCommandName(), row.name);
  }
}

// Eight threads each build their own command and ask for its name at about the same time. The name
// lookup is what they have in common, so it has to stand concurrent readers without the callers
// taking a lock.
TEST(SoapCommandNames, ConcurrentFirstUsersSeeTheSameTable)
{
  // The vector gets its full size before the first thread starts. Each thread then writes just its
  // own element, so the writes need no lock, and the captured reference stays good because nothing
  // grows the vector.
  std::vector<std::wstring> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = SCCheckOut().GetCommandName(); });
  // Joining comes before the comparison because it makes the threads' writes visible here, and
  // because destroying a thread that is still joinable ends the program.
  for (std::thread& thread : threads)
    thread.join();
  for (const std::wstring& name : seen)
    EXPECT_EQ(name, L"Checkout");
}

// Covers the two ways a command gets its request. Without an argument it makes one stamped with
// its own code; with a pointer it works on the caller's object, neither writing the code into it
// nor freeing it.
TEST(SoapCommand, NewRequestCarriesTheCodeAndBorrowedRequestIsLeftAsItWas)
{
  SCCheckOut made;
  EXPECT_EQ(made.GetRequest()->mCommandType, 48);
  EXPECT_EQ(made.GetCommandType(), 48);

  // This request lives on the stack, so a command that deleted it would crash. Its code 7 differs
  // from the 48 of the command on purpose of the later check: an overwritten code would read 48.
  vys__CRequest received;
  received.mCommandType = 7;
  {
    SCCheckOut wrapped(&received);
    EXPECT_EQ(wrapped.GetRequest(), &received);
    // The name follows the command class, not the request: code 7 in the table would give "Get
    // CE".
    EXPECT_EQ(wrapped.GetCommandName(), L"Checkout");
    wrapped.SetBoolParam0(true);  // no parameters there: nothing happens
  }
  // Checked after the inner scope ends, so the destructor is covered too. The null parameters show
  // that the setter did not create an array in a borrowed request that had none.
  EXPECT_EQ(received.mCommandType, 7);
  EXPECT_EQ(received.mParams, nullptr);
}

// Completion works in place and returns the same request. Slots that were never set get an
// explicit empty item, while values already set stay where they are; this goes for the parameters
// and for the extra data alike.
TEST(SoapCommand, CompleteRequestFillsEveryUnsetSlot)
{
  SCCheckOut command;
  command.SetBoolParam0(true);
  command.AddIntParam3(12);
  command.GetRequest()->mExtraData = HeapArray(2);
  vys__CRequest* request = command.CompleteRequest();
  ASSERT_EQ(request, command.GetRequest());
  const vys__array* params = request->mParams;
  ASSERT_EQ(params->__sizeitem, 9);
  EXPECT_TRUE(params->GetBool(0));
  // The Add accessor makes a list in its slot and appends to it, so 12 is item 0 of the array in
  // slot 3, not the value of slot 3 itself.
  ASSERT_NE(params->GetArray(3), nullptr);
  EXPECT_EQ(params->GetArray(3)->GetInt(0), 12);
  // Nine slots less the two set above, 0 and 3, leave seven empties. The loop dereferences each
  // item without a null check, so it also depends on completion leaving no null pointer behind.
  int empties = 0;
  for (int slot = 0; slot < params->__sizeitem; ++slot)
    empties += params->item[slot]->IsEmpty() ? 1 : 0;
  EXPECT_EQ(empties, 7);
  EXPECT_TRUE(request->mExtraData->item[0]->IsEmpty());
  EXPECT_TRUE(request->mExtraData->item[1]->IsEmpty());
}

// Contrasts the two kinds of parameter accessor. An Add call extends the list in its slot, keeping
// order and duplicates, so 5, 7, 5 gives three items; a Set call overwrites, so 3 followed by 9
// leaves 9 and the parameter array keeps its single slot.
TEST(SoapCommand, ListAppendsKeepCallOrderAndScalarSettersKeepTheLastValue)
{
  SCUnlockDocument unlock;
  for (int id : {5, 7, 5})
    unlock.AddIntParam0(id);
  const vys__array* list = unlock.GetRequest()->mParams->GetArray(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->__sizeitem, 3);
  EXPECT_EQ(list->GetInt(0), 5);
  EXPECT_EQ(list->GetInt(1), 7);
  EXPECT_EQ(list->GetInt(2), 5);

  SCGetCEPageStages stages;
  stages.SetIntParam0(3);
  stages.SetIntParam0(9);
  EXPECT_EQ(stages.GetRequest()->mParams->GetInt(0), 9);
  EXPECT_EQ(stages.GetRequest()->mParams->__sizeitem, 1);
}

// Table of the transaction calls and the two request fields they leave behind. The direct setters
// touch the id only when they take one, and the call by kind forwards to the same results for 1, 2
// and 3.
TEST(SoapCommand, TransactionAndUserFieldsOfTheRequest)
{
  struct Row {
    const char* name;
    // The lambdas in the rows capture nothing, which is what lets them convert to a plain function
    // pointer; a row that needs a captured value would not compile.
    void (*apply)(SoapCommand&);
    int transaction;
    int transactionId;
  };
  // The id passed by kind is not always stored: kind 1 drops 41 and leaves 0, and kinds 0 and 4
  // change neither field. Setting kind 1 after kind 2 does not clear the id, so 41 remains
  // although the kind is now 1.
  const Row rows[] = {
      {"untouched", [](SoapCommand&) {}, 0, 0},
      {"kind 1", [](SoapCommand& c) { c.SetTransaction1(); }, 1, 0},
      {"kind 2", [](SoapCommand& c) { c.SetTransaction2(41); }, 2, 41},
      {"kind 3", [](SoapCommand& c) { c.SetTransaction3(8); }, 3, 8},
      {"kind 1 keeps an earlier id", [](SoapCommand& c) { c.SetTransaction2(41); c.SetTransaction1(); }, 1, 41},
      {"of kind 0", [](SoapCommand& c) { c.SetTransactionOfKind(0, 41); }, 0, 0},
      {"of kind 1", [](SoapCommand& c) { c.SetTransactionOfKind(1, 41); }, 1, 0},
      {"of kind 2", [](SoapCommand& c) { c.SetTransactionOfKind(2, 41); }, 2, 41},
      {"of kind 3", [](SoapCommand& c) { c.SetTransactionOfKind(3, 8); }, 3, 8},
      {"of kind 4", [](SoapCommand& c) { c.SetTransactionOfKind(4, 8); }, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new command per row keeps an id set by one row from showing up in the next.
    SCGetCE command;
    row.apply(command);
    EXPECT_EQ(command.GetRequest()->mTransaction, row.transaction);
    EXPECT_EQ(command.GetRequest()->mTransactionId, row.transactionId);
  }

  SCGetCE command;
  EXPECT_FALSE(command.GetRequest()->mNonOwnedTransaction);
  command.SetNonOwnedTransaction(true);
  command.SetUserId(12);
  EXPECT_TRUE(command.GetRequest()->mNonOwnedTransaction);
  EXPECT_EQ(command.GetRequest()->mIdUsuario, 12);
}

// With no response attached the readers must not dereference it. Numbers and counts read 0, texts
// are blank, pointers are null and record readers return false, so callers may read before the
// call without checking for an answer first.
TEST(SoapCommand, ReadersAnswerTheirDefaultsBeforeTheCall)
{
  SCGetLastDocument command;
  EXPECT_EQ(command.GetResponse(), nullptr);
  EXPECT_FALSE(command.HasError());
  EXPECT_EQ(command.GetErrorCode(), 0);
  EXPECT_EQ(command.GetErrorText(), L"");
  EXPECT_EQ(command.GetInfoCount(), 0);
  EXPECT_EQ(command.GetInfoCode(0), 0);
  EXPECT_EQ(command.GetInfoText(0), L"");
  EXPECT_EQ(command.GetUpdateGroup(), nullptr);
  EXPECT_EQ(command.GetResultInt0(), 0);
  EXPECT_EQ(command.GetResultInt1(), 0);
  EXPECT_EQ(command.GetResultCount0(), 0);
  EXPECT_EQ(command.GetFlatCount(), 0);
  EXPECT_EQ(command.GetResponseRowCount(), 0);
  EXPECT_EQ(command.GetDownloadedFileName(), L"");
  EXPECT_EQ(command.GetResultObject(0), nullptr);
  // The record is preset to 4 so that a failed read which still cleared or replaced it would be
  // noticed.
  SDInfoDoc document(command_test::kHeap);
  document.SetIntField0(4);
  EXPECT_FALSE(command.GetInfoDoc(document));
  EXPECT_EQ(document.GetIntField0(), 4);
}

// Attaching an answer hands a heap response over to the command, which frees it on replacement.
// The command also stamps its own code, 48, into the caller's object.
TEST(SoapCommand, SetResponseWritesTheCommandCodeIntoIt)
{
  SCCheckOut command;
  vys__CResponseData* response = HeapResponse(0);
  command.SetResponse(response);
  EXPECT_EQ(command.GetResponse(), response);
  EXPECT_EQ(response->mCommandType, 48);
  // A second call replaces the heap answer; the first is freed with no leak.
  command.SetResponse(HeapResponse(0));
  // Reads through the command rather than through the local pointer, which names the first answer
  // and is dangling by now.
  EXPECT_EQ(command.GetResponse()->mCommandType, 48);
  // Null is a valid argument: it detaches the current answer, and the command is back in the state
  // it had before the call.
  command.SetResponse(nullptr);
  EXPECT_EQ(command.GetResponse(), nullptr);
}

// An answer allocated in a soap context belongs to that context, so the command may use it and
// write to it but must not delete it. The context is declared outside the inner scope and
// therefore outlives the command.
TEST(SoapCommand, AnswerOfAContextStaysWithTheContext)
{
  WireContext wire;
  vys__CResponseData* response = soap_new_vys__CResponseData(wire.get());
  response->mData = soap_new_vys__array(wire.get());
  response->mData->Resize(1);
  response->mData->SetInt(0, 6);
  {
    SCGetLastDocument command;
    command.SetResponse(response);
    EXPECT_EQ(command.GetResultInt0(), 6);
  }
  // Still valid: the command did not free it; the context releases it.
  EXPECT_EQ(response->mData->GetInt(0), 6);
  // The code 69 was written when the answer was attached and is still there, because the command
  // changed the context's own object and not a copy.
  EXPECT_EQ(response->mCommandType, 69);
}

TEST(SoapCommand, AContextGoneBeforeTheCommandLeavesNothingToFree)
{
  // The call's connection is often given back before the command goes: the sanitizer builds catch
  // any look at the freed answer, from the destructor or from attaching the next answer.
  SCGetLastDocument command;
  {
    // The context ends with this scope while its answer is still attached, so the command is left
    // holding a pointer to freed memory.
    WireContext wire;
    command.SetResponse(soap_new_vys__CResponseData(wire.get()));
  }
  {
    // Attaching here replaces that stale pointer. The command therefore has to know who owns the
    // old answer without reading the answer itself. There is no expectation to fail: the test
    // passes by running to the end, including the destructor, with no illegal access.
    WireContext wire;
    command.SetResponse(soap_new_vys__CResponseData(wire.get()));
  }
}

// The error array holds the code in slot 0 and the text in slot 1. The information array is flat,
// with pair i at slots 2i and 2i+1, so its five items count as two whole pairs (5 / 2 = 2).
TEST(SoapCommand, ErrorInformationAndUpdateGroupOfAnAnswer)
{
  SCGetCE command;
  vys__CResponseData* response = HeapResponse(0);
  response->mError = HeapArray(2);
  response->mError->SetInt(0, 36);
  response->mError->SetString(1, L"internal");
  response->mInfo = HeapArray(5);
  response->mInfo->SetInt(0, 1);
  response->mInfo->SetString(1, L"first");
  response->mInfo->SetInt(2, 2);
  response->mInfo->SetString(3, L"second");
  response->mInfo->SetInt(4, 3);
  response->mUpdateGroup = HeapArray(3);
  command.SetResponse(response);

  EXPECT_TRUE(command.HasError());
  EXPECT_EQ(command.GetErrorCode(), 36);
  EXPECT_EQ(command.GetErrorText(), L"internal");
  EXPECT_EQ(command.GetInfoCount(), 2);
  EXPECT_EQ(command.GetInfoCode(1), 2);
  EXPECT_EQ(command.GetInfoText(1), L"second");
  // Index 2 maps to slots 4 and 5. Slot 4 exists and holds 3, while slot 5 is past the end, so
  // code and text are bounds checked separately and not against the pair count.
  EXPECT_EQ(command.GetInfoCode(2), 3);  // the incomplete pair's code is there ...
  EXPECT_EQ(command.GetInfoText(2), L"");  // ... its text is not
  EXPECT_EQ(command.GetInfoText(-1), L"");
  // Doubling this index gives 4000000000, more than a 32-bit int can hold, so the range check must
  // not rely on a plain int product.
  EXPECT_EQ(command.GetInfoCode(2000000000), 0);
  // The update group comes back as the response's own array, not a copy, so the pointer is good
  // only as long as the answer is.
  EXPECT_EQ(command.GetUpdateGroup(), response->mUpdateGroup);
}

// Here the two slots hold the wrong types: a string for the code and an int for the text. Nothing
// is converted, so L"36" does not read as 36, yet the error still counts as present. Callers have
// to ask HasError and not test the code for zero.
TEST(SoapCommand, ErrorListWithItemsOfAnotherKindReadsAsDefaults)
{
  SCGetCE command;
  vys__CResponseData* response = HeapResponse(0);
  response->mError = HeapArray(2);
  response->mError->SetString(0, L"36");
  response->mError->SetInt(1, 5);
  command.SetResponse(response);
  EXPECT_TRUE(command.HasError());
  EXPECT_EQ(command.GetErrorCode(), 0);
  EXPECT_EQ(command.GetErrorText(), L"");
}

// Commands can also wrap a request that was filled elsewhere and read its parameters back. Two
// commands share one request here, and each reads its own slot of it: slot 8 for the type, slot 0
// for the length of the list built by the three appends.
TEST(SoapCommand, BorrowedRequestSlotsReadBack)
{
  vys__CRequest received;
  received.mParams = HeapArray(9);
  received.mParams->SetInt(8, 77);
  for (int id : {3, 4, 5})
    received.mParams->AppendInt(0, id);
  SCCreateEI create(&received);
  EXPECT_EQ(create.GetSentType(), 77);
  SCVerifyBinaries verify(&received);
  EXPECT_EQ(verify.GetParamCount0(), 3);

  // Without a parameter array the readers return 0 instead of dereferencing null.
  vys__CRequest bare;
  EXPECT_EQ(SCCreateEI(&bare).GetSentType(), 0);
  EXPECT_EQ(SCVerifyBinaries(&bare).GetParamCount0(), 0);
}

// Adding a record copies it, so the caller can reuse one object for several rows, and reading a
// row back gives another copy. Neither later changes to the source nor changes to the result reach
// the request.
TEST(SoapCommand, SentRowsReadBackAsIndependentCopies)
{
  SCCheckIn command;
  SDInfoEI item(command_test::kHeap);
  item.SetIntField0(31);
  item.SetIntField4(7);
  command.AddInfoEI(item);
  // Changing the record after the first add would turn row 0 into 32 as well if the command had
  // kept the caller's row.
  item.SetIntField0(32);
  command.AddInfoEI(item);
  ASSERT_EQ(command.GetSentInfoEICount(), 2);

  SDInfoEI back(command_test::kHeap);
  ASSERT_TRUE(command.GetSentInfoEI(0, back));
  EXPECT_EQ(back.GetIntField0(), 31);
  EXPECT_EQ(back.GetIntField4(), 7);
  // Had the reader handed out the stored row, the second read of row 0 below would give 99.
  back.SetIntField0(99);
  SDInfoEI again(command_test::kHeap);
  ASSERT_TRUE(command.GetSentInfoEI(0, again));
  EXPECT_EQ(again.GetIntField0(), 31);
  EXPECT_TRUE(command.GetSentInfoEI(1, again));
  EXPECT_EQ(again.GetIntField0(), 32);
  // Index 2 is one past the last row. The failed read must leave the target as it was, hence the
  // 32 from the read before.
  EXPECT_FALSE(command.GetSentInfoEI(2, again));
  EXPECT_EQ(again.GetIntField0(), 32);
}

// A list answer in data slot 0: row 0 a record, row 1 an int, row 2 a page object.
vys__CResponseData* ListAnswer()
{
  // The response is allocated on the heap and returned bare; the caller passes it to SetResponse,
  // and from then on the command owns it.
  vys__CResponseData* response = HeapResponse(1);
  vys__array* list = HeapArray(3);
  vys__array* row = HeapArray(29);
  row->SetInt(0, 500);
  Put(list, 0, row);
  list->SetInt(1, 4);
  // For an object row, slot 0 is the kind that selects the class and slot 1 is the first value
  // checked later. Row 0 has 500 in that same slot, where it is a plain field to the record reader
  // but an unknown kind to the object reader.
  vys__array* page = HeapArray(45);
  page->SetInt(0, 5);
  page->SetInt(1, 600);
  Put(list, 2, page);
  Put(response->mData, 0, list);
  return response;
}

// Reads one mixed list with both row readers. The count takes in all three items, even the int
// that neither reader can turn into a row, so a loop up to the count still has to check each
// result.
TEST(SoapCommand, RowReadersOverAListAnswer)
{
  SCCheckOut command;
  command.SetResponse(ListAnswer());
  EXPECT_EQ(command.GetResultCount0(), 3);

  SDInfoDoc document(command_test::kHeap);
  document.SetIntField0(1);
  ASSERT_TRUE(command.GetInfoDoc(0, document));
  EXPECT_EQ(document.GetIntField0(), 500);
  struct Row {
    const char* name;
    int index;
  };
  // Each failing index gets a new record preset to 8, which shows that the reader returns false
  // before it touches the target.
  for (const Row& row : {Row{"not an array", 1}, Row{"past the end", 3}, Row{"negative", -1}}) {
    SCOPED_TRACE(row.name);
    SDInfoDoc untouched(command_test::kHeap);
    untouched.SetIntField0(8);
    EXPECT_FALSE(command.GetInfoDoc(row.index, untouched));
    EXPECT_EQ(untouched.GetIntField0(), 8);
  }

  // Kind 5 in slot 0 makes the reader build an SOPage and return it as an owning base pointer; the
  // cast below confirms the real class.
  const std::unique_ptr<SOBase> object = command.GetResultObject(2);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(dynamic_cast<SOPage*>(object.get()), nullptr);
  EXPECT_EQ(object->GetIntField1(), 600);
  EXPECT_EQ(command.GetResultObject(0), nullptr);  // kind 500 has no class
  EXPECT_EQ(command.GetResultObject(1), nullptr);
  EXPECT_EQ(command.GetResultObject(3), nullptr);
}

// Unlike rows that are read back as copies, a row owned by a context is shared: the record points
// straight at it, and writing to the record changes the answer. The context must therefore outlive
// the record, which the order of declaration ensures here.
TEST(SoapCommand, RowsOfAContextAnswerAreShared)
{
  WireContext wire;
  struct soap* c = wire.get();
  vys__CResponseData* response = soap_new_vys__CResponseData(c);
  response->mData = soap_new_vys__array(c);
  response->mData->Resize(1);
  vys__array* list = response->mData->GetOrCreateArray(0);
  list->Resize(1);
  vys__array* row = list->GetOrCreateArray(0);
  row->Resize(29);
  row->SetInt(0, 500);

  SCCheckOut command;
  command.SetResponse(response);
  SDInfoDoc document(command_test::kHeap);
  ASSERT_TRUE(command.GetInfoDoc(0, document));
  // Comparing pointers is what proves the sharing; equal values alone would also pass for a copy.
  EXPECT_EQ(document.GetRow(), row);
  document.SetIntField0(501);
  EXPECT_EQ(row->GetInt(0), 501);
}

// The file name is taken from the attachment in data slot 0 and returned unchanged, with the
// number in brackets kept. Both counts give the number of data slots, 3, although slots 1 and 2
// were never filled.
TEST(SoapCommand, DownloadedFileNameAndFlatCount)
{
  SCGetLastDocument command;
  vys__CResponseData* response = HeapResponse(3);
  auto* attached = new vys__attachedDataFile;
  attached->SetName(L"p12(00003).indd");
  Put(response->mData, 0, attached);
  command.SetResponse(response);
  EXPECT_EQ(command.GetDownloadedFileName(), L"p12(00003).indd");
  EXPECT_EQ(command.GetFlatCount(), 3);
  EXPECT_EQ(command.GetResponseRowCount(), 3);
}

} // namespace
