// Check-out, download and document information commands against the simulated content server: what
// each sender puts in the slots, what the answer gives back, where received files land, and the
// refusal of server names that are not one plain file name.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SCErrorTypes.h"
#include "common/VyFileUtils.h"
#include "common/VySoapException.h"
#include "soap/Commands/CommandExchange.h"
#include "soap/Commands/SCCheckDeletedObjects.h"
#include "soap/Commands/SCCheckOut.h"
#include "soap/Commands/SCDownloadDoc.h"
#include "soap/Commands/SCDownloadDocVersion.h"
#include "soap/Commands/SCDownloadPreview.h"
#include "soap/Commands/SCDownloadVirtualPath.h"
#include "soap/Commands/SCGetBinaryInterchange.h"
#include "soap/Commands/SCGetDocumentInfo.h"
#include "soap/Commands/SCGetDocuments.h"
#include "soap/Commands/SCGetLastDocument.h"
#include "soap/Commands/SCGetObjectPages.h"
#include "soap/Commands/SCGetObjectPreview.h"
#include "soap/Commands/SCGetObjectVersion.h"
#include "soap/Commands/SCGetPagesToCheckout.h"
#include "soap/Commands/SCUndoCheckOut.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SOPage.h"

namespace {

using namespace command_exchange;

/// An SDInfoDoc row as the server sends it: id, version, name, type 1, the styles document (19, 24)
/// and, when given, the attached document file at 5.
SimValue InfoDocRow(int id, int version, const std::wstring& name, SimValue file = SimValue::Empty())
{
  // The two styles slots are derived from the id, which makes two rows in one answer
  // distinguishable: id 7002 gives 8002 in slot 19 and "styles7002.indd" in slot 24. The CheckOut
  // row reads both values back, so a change to either rule has to be repeated there.
  return Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(id)},
                                      {1, SimValue::Int(version)},
                                      {2, SimValue::String(name)},
                                      {3, SimValue::Int(1)},
                                      {5, std::move(file)},
                                      {19, SimValue::Int(id + 1000)},
                                      {24, SimValue::String(L"styles" + std::to_wstring(id) + L".indd")}});
}

/// An SDObject row as SDObject completes it (field 3 is the record's own 14).
SimValue ObjectRow(int id, int kind)
{
  // Expected form of an object in a request, while MakeObject builds the record that is sent.
  // MakeObject sets just fields 0 and 1, so the 14 compared here has to come from SDObject itself.
  // Slot 2 is left to whatever Row puts in a slot that is not named.
  return Row(4, {{0, SimValue::Int(id)}, {1, SimValue::Int(kind)}, {3, SimValue::Int(14)}});
}

// Sending-side counterpart of ObjectRow: the same id and kind passed to both must describe the
// same object, or the slot comparison of the rows that send objects fails.
SDObject MakeObject(int id, int kind)
{
  SDObject object;
  object.SetIntField0(id);
  object.SetIntField1(kind);
  return object;
}

void ExpectFileWithBytes(const fs::path& file, const std::string& bytes)
{
  // A failed ASSERT returns from this helper and not from the caller, so a file that does not
  // exist is reported once and is not read, while the calling check carries on with its next
  // statement.
  ASSERT_TRUE(fs::exists(file)) << file;
  // The comparison is made inside EXPECT_TRUE so that a mismatch prints the path and a short text.
  // EXPECT_EQ would print both strings, which here are whole file contents.
  EXPECT_TRUE(ReadFile(file) == bytes) << file << ": the bytes differ";
}

// Builds the table that drives CheckOutExchangeTest. A row holds a name, the operation code under
// which the answer is registered, a flag, the folder for received files, and four callables: build
// the command, give the server's answer, give the expected request slots, and check the result.
// The last may be nullptr. The callables capture nothing, so the table can be built again at will,
// as the test body and the name generator both do.
std::vector<ExchangeRow> CheckOutRows()
{
  std::vector<ExchangeRow> rows;

  // Two parameter lists and two answered documents, so both the collecting of repeated Add calls
  // and the indexed reading of results are exercised.
  rows.push_back({"CheckOut", 48, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCCheckOut>();
                    command->SetBoolParam0(true);
                    command->SetBoolParam1(true);
                    command->SetBoolParam2(false);
                    // Repeated Add calls collect into one list in slot 3, in call order. The Set
                    // calls around them fill one scalar slot.
                    command->AddIntParam3(kPageId);
                    command->AddIntParam3(kPageId + 1);
                    command->AddIntParam4(kItemId);
                    command->SetIntParam6(kClientType);
                    command->SetBoolParam7(false);
                    command->SetIntParam8(12);
                    return command;
                  },
                  [](ExchangeTest&) {
                    return SimAnswer::Data({List({InfoDocRow(kDocumentId, 3, L"p101.indd"),
                                                  InfoDocRow(kDocumentId + 1, 8, L"p103.indd")})});
                  },
                  [](ExchangeTest&) {
                    // The position in this array is the number in the setter's name. Nothing sets
                    // parameter 5, so an empty value has to hold its place; without it kClientType
                    // would move from slot 6 to slot 5 and the later slots would shift too.
                    return SimValue::Array({SimValue::Bool(true), SimValue::Bool(true), SimValue::Bool(false),
                                            Ints({kPageId, kPageId + 1}), Ints({kItemId}), SimValue::Empty(),
                                            SimValue::Int(kClientType), SimValue::Bool(false), SimValue::Int(12)});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& checkOut = As<SCCheckOut>(command);
                    // The count is asserted first because the read below uses index 1, which
                    // exists only when both rows were parsed.
                    ASSERT_EQ(checkOut.GetResultCount0(), 2);
                    SDInfoDoc second;
                    ASSERT_TRUE(checkOut.GetInfoDoc(1, second));
                    EXPECT_EQ(second.GetIntField0(), kDocumentId + 1);
                    EXPECT_EQ(second.GetIntField1(), 8);
                    EXPECT_EQ(second.GetStringField2(), L"p103.indd");
                    // The answer was built with InfoDocRow(kDocumentId + 1, ...), which adds 1000
                    // to the id for slot 19: kDocumentId + 1 + 1000 gives kDocumentId + 1001.
                    EXPECT_EQ(second.GetIntField19(), kDocumentId + 1001);
                    EXPECT_EQ(second.GetStringField24(), L"styles7002.indd");
                  }});

  // Same operation as the row before it, with no call to AddIntParam4 and an answer that holds an
  // empty list. It fixes two edge cases: how an unused id list travels, and that an empty result
  // is a success with count 0.
  rows.push_back({"CheckOutWithoutEditorialItems", 48, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCCheckOut>();
                    command->SetBoolParam0(false);
                    command->SetBoolParam1(true);
                    command->SetBoolParam2(true);
                    command->AddIntParam3(kPageId);
                    command->SetIntParam6(kClientType);
                    command->SetBoolParam7(true);
                    command->SetIntParam8(0);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({List({})}); },
                  [](ExchangeTest&) {
                    // Slot 4 is expected as an empty value and not as a list of length zero. A
                    // command that began to send an empty list for ids that were not added would
                    // fail this comparison.
                    return SimValue::Array({SimValue::Bool(false), SimValue::Bool(true), SimValue::Bool(true),
                                            Ints({kPageId}), SimValue::Empty(), SimValue::Empty(),
                                            SimValue::Int(kClientType), SimValue::Bool(true), SimValue::Int(0)});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    EXPECT_EQ(As<SCCheckOut>(command).GetResultCount0(), 0);
                  }});

  rows.push_back({"DownloadDoc", 49, true, Folder::Pages,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCDownloadDoc>();
                    command->SetStringParam0(L"p101.indd");
                    command->SetIntParam1(1);
                    command->SetIntParam3(kClientType);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // The server's file name differs from the "p101.indd" that was asked for. The
                    // check below therefore shows that both the reported name and the name on disk
                    // come from the answer and not from parameter 0.
                    return SimAnswer::Data({ServerFile("p101(00003).indd", BytesFor("p101(00003).indd"))});
                  },
                  [](ExchangeTest&) {
                    // Parameter 2 is not set by the command above, so an empty value keeps
                    // kClientType in slot 3.
                    return SimValue::Array({SimValue::String(L"p101.indd"), SimValue::Int(1), SimValue::Empty(),
                                            SimValue::Int(kClientType)});
                  },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    EXPECT_EQ(command.GetDownloadedFileName(), L"p101(00003).indd");
                    ExpectFileWithBytes(test.PagesFolder() / "p101(00003).indd", BytesFor("p101(00003).indd"));
                  }});

  // The items' marks are written item by item in ascending id order: the last item's travel.
  rows.push_back({"UndoCheckOut", 68, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCUndoCheckOut>();
                    const struct
                    {
                      int id;
                      bool content;
                      bool layout;
                    } items[] = {{kItemId, true, false}, {kItemId + 1, false, true}};
                    // The ids accumulate while the two flags are overwritten on each pass. After
                    // (true, false) for kItemId and (false, true) for kItemId + 1, slot 0 holds
                    // both ids and slots 4 and 5 hold false and true. Reversing the items would
                    // change the expected request.
                    for (const auto& item : items) {
                      command->AddIntParam0(item.id);
                      command->SetBoolParam4(item.content);
                      command->SetBoolParam5(item.layout);
                    }
                    command->SetIntParam3(1);
                    command->SetIntParam6(kClientType);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({}); },
                  [](ExchangeTest&) {
                    return SimValue::Array({Ints({kItemId, kItemId + 1}), SimValue::Empty(), SimValue::Empty(),
                                            SimValue::Int(1), SimValue::Bool(false), SimValue::Bool(true),
                                            SimValue::Int(kClientType)});
                  },
                  nullptr});

  // Two objects of different kinds go out in a single list in slot 0, and the answer is a list of
  // page records in which just slot 0, the page id, is filled.
  rows.push_back({"GetPagesToCheckout", 133, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetPagesToCheckout>();
                    SDObject item = MakeObject(kItemId, 6);
                    SDObject document = MakeObject(kDocumentId, 7);
                    command->AddObject(item);
                    command->AddObject(document);
                    return command;
                  },
                  [](ExchangeTest&) {
                    return SimAnswer::Data({List({Row(8, {{0, SimValue::Int(kPageId)}}),
                                                  Row(8, {{0, SimValue::Int(kPageId + 1)}})})});
                  },
                  [](ExchangeTest&) {
                    // The objects are expected in the order of the AddObject calls, item first and
                    // document second.
                    return SimValue::Array({List({ObjectRow(kItemId, 6), ObjectRow(kDocumentId, 7)})});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& pages = As<SCGetPagesToCheckout>(command);
                    ASSERT_EQ(pages.GetResultCount0(), 2);
                    // The answer was built with kPageId and kPageId + 1 in that order, so index i
                    // must give kPageId + i. Reading both rows would expose a reader that ignores
                    // its index.
                    for (int i = 0; i < 2; ++i) {
                      SDPagesToCheckout page;
                      ASSERT_TRUE(pages.GetPagesToCheckout(i, page));
                      EXPECT_EQ(page.GetIntField0(), kPageId + i);
                    }
                  }});

  rows.push_back({"GetLastDocument", 69, false, Folder::Document,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetLastDocument>();
                    command->SetIntParam0(kDocumentId);
                    command->SetIntParam1(3);
                    command->SetBoolParam2(false);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // The file sits in field 5 of the record and not in a data slot of its own.
                    // Its name is therefore read through the record with GetFileNameField5, unlike
                    // the rows that use the command's GetDownloadedFileName. The request carries 3
                    // and the record 4, so the value 4 checked below can only come from the
                    // answer.
                    return SimAnswer::Data({InfoDocRow(kDocumentId, 4, L"p101.indd",
                                                       ServerFile("p101(00004).indd", BytesFor("v4")))});
                  },
                  [](ExchangeTest&) {
                    return SimValue::Array({SimValue::Int(kDocumentId), SimValue::Int(3), SimValue::Bool(false)});
                  },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    SDInfoDoc document;
                    ASSERT_TRUE(command.GetInfoDoc(document));
                    EXPECT_EQ(document.GetIntField0(), kDocumentId);
                    EXPECT_EQ(document.GetIntField1(), 4);
                    EXPECT_EQ(document.GetFileNameField5(), L"p101(00004).indd");
                    ExpectFileWithBytes(test.DocumentFolder() / "p101(00004).indd", BytesFor("v4"));
                  }});

  // The show-version order moves the file into the version folder under the answer's name.
  rows.push_back({"DownloadDocVersion", 109, true, Folder::Temp,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCDownloadDocVersion>();
                    command->SetIntParam0(kDocumentId);
                    command->SetIntParam1(2);
                    command->SetBoolParam2(false);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Data slot 1 is empty but has to be present, because GetResultString2 reads
                    // the version name from slot 2.
                    return SimAnswer::Data({ServerFile("dl4711.indd", BytesFor("v2")), SimValue::Empty(),
                                            SimValue::String(L"p101 version 2")});
                  },
                  [](ExchangeTest&) {
                    return SimValue::Array({SimValue::Int(kDocumentId), SimValue::Int(2), SimValue::Bool(false)});
                  },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    const auto& version = As<SCDownloadDocVersion>(command);
                    const std::wstring downloaded = version.GetDownloadedFileName();
                    const std::wstring name = version.GetResultString2();
                    // Both names are asserted before they are used to build paths. An empty name,
                    // which is what the readers give for a refused one, would otherwise produce a
                    // path to a folder or to a file with nothing but an extension.
                    ASSERT_EQ(downloaded, L"dl4711.indd");
                    ASSERT_EQ(name, L"p101 version 2");
                    // The version name has no extension, so the one of the downloaded file is
                    // added: "p101 version 2" and "dl4711.indd" give "p101 version 2.indd". The
                    // extension has to be appended after the whole name, as a version name may
                    // contain dots of its own.
                    const fs::path target = fs::path(test.Repository().GetVersionControlPath(kDocumentId)) /
                                            ToFileSystemPath(name + fs::path(downloaded).extension().wstring());
                    // The source is the temp folder because the row receives its files in
                    // Folder::Temp. The bytes are then looked for at the target, which shows that
                    // the move took the received file along unchanged.
                    ASSERT_TRUE(MoveFileIfExists((test.TempFolder() / downloaded).wstring(), target.wstring(), false));
                    ExpectFileWithBytes(target, BytesFor("v2"));
                  }});

  rows.push_back({"GetDocumentInfo", 286, false, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetDocumentInfo>();
                    command->SetIntParam0(kDocumentId);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({SimValue::Empty(), SimValue::Int(1), SimValue::Int(5)}); },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::Int(kDocumentId)}); },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& info = As<SCGetDocumentInfo>(command);
                    EXPECT_EQ(info.GetResultInt1(), 1);
                    EXPECT_EQ(info.GetResultInt2(), 5);
                  }});

  // The one row with Folder::Chosen: the command picks the receiving folder itself from its id
  // lists. It also covers the transaction values and an answer with two differently nested parts,
  // a list of documents and an array that wraps a list of items.
  rows.push_back({"GetDocuments", 172, true, Folder::Chosen,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetDocuments>();
                    command->AddIntParam0(kPageId);
                    command->AddIntParam0(kPageId + 1);
                    command->AddIntParam1(kDocumentId);
                    command->AddIntParam2(55);
                    command->SetBoolParam3(true);
                    command->SetBoolParam4(false);
                    command->SetBoolParam5(true);
                    command->SetIntParam6(kClientType);
                    command->AddIntParam7(9);
                    command->SetBoolParam8(false);
                    // The transaction settings do not take up parameter slots. They are absent
                    // from the expected array below and are checked on the recorded request
                    // instead, where SetTransaction2(44) shows up as transaction 2 with id 44.
                    command->SetNonOwnedTransaction(true);
                    command->SetTransaction2(44);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Every slot gets its own value, so two getters that read each other's slot
                    // would be noticed. The file is again inside the record, this time at slot 2.
                    const SimValue document = Row(8, {{0, SimValue::Int(kDocumentId)},
                                                      {1, SimValue::Int(3)},
                                                      {2, ServerFile("p101(00003).indd", BytesFor("fetched"))},
                                                      {3, SimValue::Int(23)},
                                                      {4, SimValue::Bool(true)},
                                                      {5, SimValue::Int(150)},
                                                      {6, SimValue::Int(500)},
                                                      {7, SimValue::Int(800)}});
                    const SimValue item = Row(SDInfoEI::kFieldCount, {{0, SimValue::Int(kItemId)},
                                                                     {4, SimValue::Int(kPageId)},
                                                                     {5, SimValue::Int(kDocumentId)}});
                    // Data slot 1 has one level more than slot 0: an array whose first element is
                    // the list of items. The reading below follows it in two steps, GetArrayInfoEI
                    // for the outer value and GetInfoEI for an entry of the list.
                    return SimAnswer::Data({List({document}), SimValue::Array({List({item})})});
                  },
                  [](ExchangeTest&) {
                    return SimValue::Array({Ints({kPageId, kPageId + 1}), Ints({kDocumentId}), Ints({55}),
                                            SimValue::Bool(true), SimValue::Bool(false), SimValue::Bool(true),
                                            SimValue::Int(kClientType), Ints({9}), SimValue::Bool(false)});
                  },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    // RunExchange compares the slots; the transaction part of the request is read
                    // here from what the server recorded last.
                    const SimRequest request = test.LastRequest();
                    EXPECT_TRUE(request.nonOwnedTransaction);
                    EXPECT_EQ(request.transaction, 2);
                    EXPECT_EQ(request.transactionId, 44);

                    const auto& documents = As<SCGetDocuments>(command);
                    // The later reads use index 0, so the count has to be known to be 1 before
                    // they run.
                    ASSERT_EQ(documents.GetResultCount0(), 1);
                    SCGetDocuments::SDGDInfoDoc document;
                    ASSERT_TRUE(documents.GetGDInfoDoc(0, document));
                    EXPECT_EQ(document.GetIntField0(), kDocumentId);
                    EXPECT_EQ(document.GetIntField1(), 3);
                    EXPECT_EQ(document.GetFileNameField2(), L"p101(00003).indd");
                    EXPECT_EQ(document.GetIntField3(), 23);
                    EXPECT_TRUE(document.GetBoolField4());
                    EXPECT_EQ(document.GetIntField5(), 150);
                    EXPECT_EQ(document.GetIntField6(), 500);
                    EXPECT_EQ(document.GetIntField7(), 800);
                    // The folder is the page folder of the first page id.
                    ExpectFileWithBytes(fs::path(test.Repository().GetPaginasPath(kPageId)) / "p101(00003).indd",
                                        BytesFor("fetched"));

                    SDArrayInfoEI items;
                    ASSERT_TRUE(documents.GetArrayInfoEI(items));
                    ASSERT_EQ(items.GetInfoEICount(), 1);
                    SDInfoEI item;
                    ASSERT_TRUE(items.GetInfoEI(0, item));
                    EXPECT_EQ(item.GetIntField0(), kItemId);
                    EXPECT_EQ(item.GetIntField5(), kDocumentId);
                  }});

  // The server answers only the objects that no longer exist.
  rows.push_back({"CheckDeletedObjects", 143, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCCheckDeletedObjects>();
                    // Three objects are sent and the answer names just the middle one. A reader
                    // that returned the objects sent, or the first of them, would fail the check
                    // on kItemId + 1.
                    for (int id : {kItemId, kItemId + 1, kItemId + 2}) {
                      SDObject object = MakeObject(id, 6);
                      command->AddRecordParam0(object);
                    }
                    return command;
                  },
                  [](ExchangeTest&) {
                    // The answered rows have two slots, id and kind, whereas the same record takes
                    // four when it is sent. Reading must therefore cope with the shorter row, and
                    // the check stays with fields 0 and 1.
                    return SimAnswer::Data({List({Row(2, {{0, SimValue::Int(kItemId + 1)}, {1, SimValue::Int(6)}})})});
                  },
                  [](ExchangeTest&) {
                    return SimValue::Array(
                        {List({ObjectRow(kItemId, 6), ObjectRow(kItemId + 1, 6), ObjectRow(kItemId + 2, 6)})});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& deleted = As<SCCheckDeletedObjects>(command);
                    ASSERT_EQ(deleted.GetResultCount0(), 1);
                    SDObject object;
                    ASSERT_TRUE(deleted.GetObject(0, object));
                    EXPECT_EQ(object.GetIntField0(), kItemId + 1);
                    EXPECT_EQ(object.GetIntField1(), 6);
                  }});

  rows.push_back({"GetObjectPreview", 127, true, Folder::Temp,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetObjectPreview>();
                    command->SetStringParam0(L"ei501_preview.jpg");
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({ServerFile("ei501_preview.jpg", BytesFor("preview"))}); },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::String(L"ei501_preview.jpg")}); },
                  [](const SoapCommand&, ExchangeTest& test) {
                    ExpectFileWithBytes(test.TempFolder() / "ei501_preview.jpg", BytesFor("preview"));
                  }});

  // The parameters are an id and a file name, and the received file lands in the document folder
  // under the name the server gives it.
  rows.push_back({"DownloadVirtualPath", 187, true, Folder::Document,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCDownloadVirtualPath>();
                    command->SetIntParam0(31);
                    command->SetStringParam1(L"logo.eps");
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({ServerFile("logo.eps", BytesFor("logo"))}); },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::Int(31), SimValue::String(L"logo.eps")}); },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    EXPECT_EQ(command.GetDownloadedFileName(), L"logo.eps");
                    ExpectFileWithBytes(test.DocumentFolder() / "logo.eps", BytesFor("logo"));
                  }});

  rows.push_back({"GetBinaryInterchange", 99, true, Folder::Document,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetBinaryInterchange>();
                    command->SetIntParam0(900);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({ServerFile("b900.xmp", BytesFor("b900"))}); },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::Int(900)}); },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    EXPECT_EQ(command.GetDownloadedFileName(), L"b900.xmp");
                    ExpectFileWithBytes(test.DocumentFolder() / "b900.xmp", BytesFor("b900"));
                  }});

  rows.push_back({"GetObjectPages", 30, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetObjectPages>();
                    SDObject document = MakeObject(kDocumentId, 7);
                    command->AddRecordParam0(document);
                    return command;
                  },
                  [](ExchangeTest&) {
                    std::vector<SimValue> pages;
                    // Two values vary with i: slot 1 holds kPageId + i and slot 19 holds i + 1, so
                    // the rows carry 1 and 2 there. The check uses the same formulas, which ties a
                    // result index to its row.
                    for (int i = 0; i < 2; ++i) {
                      pages.push_back(Row(SOPage::kFieldCount, {{0, SimValue::Int(5)},
                                                                {1, SimValue::Int(kPageId + i)},
                                                                {7, SimValue::Int(kDocumentId)},
                                                                {19, SimValue::Int(i + 1)}}));
                    }
                    return SimAnswer::Data({List(pages)});
                  },
                  [](ExchangeTest&) { return SimValue::Array({List({ObjectRow(kDocumentId, 7)})}); },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& pages = As<SCGetObjectPages>(command);
                    ASSERT_EQ(pages.GetResultCount0(), 2);
                    for (int i = 0; i < 2; ++i) {
                      SOPage page;
                      ASSERT_TRUE(pages.GetPage(i, page));
                      EXPECT_EQ(page.GetIntField1(), kPageId + i);
                      EXPECT_EQ(page.GetIntField19(), i + 1);
                      // GetResultObject hands over an owned object through the base type SOBase.
                      // The cast proves that the object behind it is an SOPage; a null pointer
                      // would give a null cast and fail as well.
                      std::unique_ptr<SOBase> object = pages.GetResultObject(i);
                      EXPECT_NE(dynamic_cast<SOPage*>(object.get()), nullptr);
                    }
                  }});

  rows.push_back({"GetObjectVersion", 214, false, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetObjectVersion>();
                    command->SetIntParam0(kDocumentId);
                    command->SetIntParam1(7);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({SimValue::Int(6)}); },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::Int(kDocumentId), SimValue::Int(7)}); },
                  [](const SoapCommand& command, ExchangeTest&) { EXPECT_EQ(command.GetResultInt0(), 6); }});

  // The preview component moves the file to the answer's name in the same folder.
  rows.push_back({"DownloadPreview", 213, false, Folder::Temp,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCDownloadPreview>();
                    command->SetIntParam0(kDocumentId);
                    command->SetIntParam1(7);
                    command->SetStringParam2(L"thumbnail");
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Slot 0 brings the file under a temporary name and slot 1 the name it should
                    // end up with. Receiving the file does not rename it; the check performs that
                    // move itself.
                    return SimAnswer::Data({ServerFile("tmp8812.jpg", BytesFor("thumb")),
                                            SimValue::String(L"preview_7001.jpg")});
                  },
                  [](ExchangeTest&) {
                    return SimValue::Array(
                        {SimValue::Int(kDocumentId), SimValue::Int(7), SimValue::String(L"thumbnail")});
                  },
                  [](const SoapCommand& command, ExchangeTest& test) {
                    const auto& preview = As<SCDownloadPreview>(command);
                    // These asserts protect the move below: with an empty slot 1 name the target
                    // would be the temp folder itself and not a file in it.
                    ASSERT_EQ(preview.GetDownloadedFileName(), L"tmp8812.jpg");
                    ASSERT_EQ(preview.GetResultString1(), L"preview_7001.jpg");
                    const fs::path target = test.TempFolder() / ToFileSystemPath(preview.GetResultString1());
                    ASSERT_TRUE(MoveFileIfExists((test.TempFolder() / "tmp8812.jpg").wstring(), target.wstring(), false));
                    ExpectFileWithBytes(target, BytesFor("thumb"));
                  }});
  return rows;
}

// ExchangeTest is already a GoogleTest fixture, so the parameter support is added through
// WithParamInterface; TestWithParam would bring in a second Test base. The parameter is a row
// index and not the row, since a row holds callables that have no useful printed form.
class CheckOutExchangeTest : public ExchangeTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(CheckOutExchangeTest, SlotsAnswerAndFiles)
{
  // The table is built anew for this test, so no row state is carried over from another one. at()
  // throws if the index and the table size should ever disagree.
  RunExchange(CheckOutRows().at(GetParam()));
}

// The range is taken from the size of the table, so a new row becomes a test without a change
// here.
INSTANTIATE_TEST_SUITE_P(Commands, CheckOutExchangeTest, ::testing::Range<std::size_t>(0, CheckOutRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           const ExchangeRow row = CheckOutRows()[info.param];
                           // Gives names such as "49_DownloadDoc". GoogleTest requires them to be
                           // unique and made of letters, digits and underscores. Code 48 occurs in
                           // two rows, so the row name has to differ there: "48_CheckOut" and
                           // "48_CheckOutWithoutEditorialItems".
                           return std::to_string(row.code) + "_" + row.name;
                         });

// Names from the server that are not one plain name component: each command using such a name
// fails, every name reader gives empty text, nothing lands outside the download folders and nothing
// is moved.
const char* const kBadNames[] = {"../x.indd", "/x/y.indd", "a/b.indd", "a\\b.indd", "", ".", ".."};

// Runs the same scenario once per entry of kBadNames. The two file builders separate two outcomes:
// with the bad name in the DIME option the call itself fails, while with a plain option and a bad
// mName the call succeeds and the name reader gives empty text.
class ServerNameTest : public ExchangeTest, public ::testing::WithParamInterface<std::size_t>
{
protected:
  std::string BadName() const { return kBadNames[GetParam()]; }
  std::wstring WideBadName() const { return Utf8ToUtf16(BadName()); }

  /// A file whose DIME option and mName both carry the name.
  SimValue FileNamed(const std::string& name) const
  {
    // The option text is the name, a colon and the number of bytes; "abcdef" has six. For the bad
    // name "a/b.indd" it becomes "a/b.indd:6".
    return SimValue::File("DocumentFile", name + ":6", "abcdef", Utf8ToUtf16(name));
  }

  /// A file saved under a plain option name whose mName is the given one.
  SimValue FileSavedAsPlainNamed(const std::string& name) const
  {
    // The option stays "saved.indd" whatever the argument is, so the attachment can be stored and
    // the answer gets as far as the name readers, which look at mName.
    return SimValue::File("DocumentFile", "saved.indd:6", "abcdef", Utf8ToUtf16(name));
  }

  // Runs the command with its files received in `folder`; true when the call succeeded.
  bool Run(SoapCommand& command, const fs::path& folder, ZelServerCall& call, bool report)
  {
    // The folder must be set before Execute, which receives the attachments. The context is shared
    // by the calls of one test, so each Run replaces the folder left by the call before it.
    context_.SetAttachmentFolder(folder.wstring());
    return call.Execute(command, &context_, report);
  }

  SoapUserContext context_;
};

TEST_P(ServerNameTest, FailsTheCommandAndMovesNothing)
{
  // Resolved at the start and used again at the end, where the folder must hold no files.
  const fs::path versions(Repository().GetVersionControlPath(kDocumentId));

  // The DIME name of a downloaded document.
  Server().SetAnswer(49, SimAnswer::Data({FileNamed(BadName())}));
  {
    ZelServerCall call;
    SCDownloadDoc download;
    download.SetStringParam0(L"p101.indd");
    download.SetIntParam1(1);
    download.SetIntParam3(kClientType);
    EXPECT_FALSE(Run(download, PagesFolder(), call, true));
  }

  // The version name in data slot 2, and the downloaded file's own name in mName.
  for (const bool badVersionName : {true, false}) {
    // Names the pass in failure messages, since both passes go through the same assertions.
    SCOPED_TRACE(badVersionName ? "version name" : "downloaded name");
    // One name is bad per pass. With true, mName is "dl.indd" and slot 2 holds the bad name; with
    // false, mName is bad and slot 2 holds "v2". The stored file is "saved.indd" both times.
    Server().SetAnswer(109, SimAnswer::Data({badVersionName ? FileSavedAsPlainNamed("dl.indd")
                                                            : FileSavedAsPlainNamed(BadName()),
                                             SimValue::Empty(),
                                             SimValue::String(badVersionName ? WideBadName() : L"v2")}));
    ZelServerCall call;
    SCDownloadDocVersion version;
    version.SetIntParam0(kDocumentId);
    version.SetIntParam1(2);
    version.SetBoolParam2(false);
    // The call succeeds because the option name is plain. The refusal shows up later, in the name
    // readers, so a caller cannot rely on the result of Execute alone.
    ASSERT_TRUE(Run(version, TempFolder(), call, true));
    const std::wstring downloaded = version.GetDownloadedFileName();
    const std::wstring name = version.GetResultString2();
    // This is the condition under which code that moves the file has to stop: both names are
    // needed for the target, so one empty name is enough.
    EXPECT_TRUE(downloaded.empty() || name.empty());
    // Checks the particular name that was bad in this pass: the version name when badVersionName
    // is true, the downloaded name otherwise.
    EXPECT_EQ(badVersionName ? name : downloaded, L"");
  }

  // The preview name in data slot 1.
  Server().SetAnswer(213, SimAnswer::Data({FileSavedAsPlainNamed("tmp.jpg"), SimValue::String(WideBadName())}));
  {
    ZelServerCall call;
    SCDownloadPreview preview;
    preview.SetIntParam0(kDocumentId);
    preview.SetIntParam1(7);
    preview.SetStringParam2(L"thumbnail");
    ASSERT_TRUE(Run(preview, TempFolder(), call, false));
    // The reader gives mName, "tmp.jpg", although the option name used for storing is
    // "saved.indd". A good name in slot 0 also remains readable when the one in slot 1 is refused.
    EXPECT_EQ(preview.GetDownloadedFileName(), L"tmp.jpg");
    EXPECT_EQ(preview.GetResultString1(), L"");
  }

  // SDInfoDoc field 5: a bad DIME name fails the call; a bad mName behind a plain DIME name, and a
  // bad local name at 4, read as empty text.
  Server().SetAnswer(69, SimAnswer::Data({Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                                                       {5, FileNamed(BadName())}})}));
  {
    ZelServerCall call;
    SCGetLastDocument last;
    last.SetIntParam0(kDocumentId);
    EXPECT_FALSE(Run(last, DocumentFolder(), call, false));
  }
  // Replaces the answer set for code 69 above. The same command now gets a plain option name, so
  // the call has to succeed and the two bad names are met when the record is read.
  Server().SetAnswer(69, SimAnswer::Data({Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                                                       {4, SimValue::String(WideBadName())},
                                                                       {5, FileSavedAsPlainNamed(BadName())}})}));
  {
    ZelServerCall call;
    SCGetLastDocument last;
    last.SetIntParam0(kDocumentId);
    ASSERT_TRUE(Run(last, DocumentFolder(), call, false));
    SDInfoDoc document;
    ASSERT_TRUE(last.GetInfoDoc(document));
    // The id is still read correctly: a refused name empties its own field and does not spoil the
    // rest of the record.
    EXPECT_EQ(document.GetIntField0(), kDocumentId);
    EXPECT_EQ(document.GetStringField4(), L"");
    EXPECT_EQ(document.GetFileNameField5(), L"");
  }

  // Received files stay in the download folders, under the plain option name; nothing was moved.
  for (const fs::path& file : FilesUnder(home_.Path())) {
    // The direct parent is compared, so a file in a subfolder of a download folder counts as
    // misplaced. A folder "a" made from "a/b.indd" would be caught this way.
    const fs::path folder = file.parent_path();
    const bool inDownloadFolder = folder == PagesFolder() || folder == TempFolder() || folder == DocumentFolder();
    // The configuration file and the logs belong to the test environment and are not received
    // files, so they are excepted from the folder rule.
    const bool configOrLog = file.filename() == "ZelClient.cfg" || folder == LogFolder();
    EXPECT_TRUE(inDownloadFolder || configOrLog) << file;
  }
  EXPECT_TRUE(FilesUnder(versions).empty());
  // Where "../x.indd" would end up if it were joined to a download folder directly under the home
  // folder.
  EXPECT_FALSE(fs::exists(home_.Path() / "x.indd"));
  // Joining an absolute path to a folder with std::filesystem drops the folder on POSIX systems,
  // so "/x/y.indd" would be written at the root. That place is outside home_ and the loop above
  // cannot see it.
  EXPECT_FALSE(fs::exists("/x/y.indd"));
}

// The range follows the size of kBadNames. No name generator is given, so the tests are numbered
// by index; the names themselves contain characters that GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Names, ServerNameTest, ::testing::Range<std::size_t>(0, std::size(kBadNames)));

TEST_F(ExchangeTest, ADownloadCutMidAttachmentLeavesNoPartialFileInThePageFolder)
{
  const std::string bytes = server_call_test::RandomBytes(2 * 1024 * 1024, 11);
  SimAnswer answer = SimAnswer::Data({ServerFile("p101(00003).indd", bytes)});
  // The connection ends after 524288 bytes while the file alone has 2097152, so the attachment
  // cannot be complete when the answer breaks off.
  answer.cutAfterBytes = 512 * 1024;
  server_.SetAnswer(49, answer);

  ZelServerCall call;
  SCDownloadDoc download;
  download.SetStringParam0(L"p101.indd");
  download.SetIntParam1(1);
  download.SetIntParam3(kClientType);
  SoapUserContext context;
  context.SetAttachmentFolder(PagesFolder().wstring());
  // Three things have to hold together after the break: the call reports failure, the command
  // gives no file name, and the page folder is empty, so that a later step cannot take a truncated
  // document for a good one.
  EXPECT_FALSE(call.Execute(download, &context, true));
  EXPECT_EQ(download.GetDownloadedFileName(), L"");
  EXPECT_TRUE(FilesUnder(PagesFolder()).empty());
}

TEST_F(ExchangeTest, GetDocumentsWithoutPageDocumentOrThirdIdsThrowsBeforeSending)
{
  SCGetDocuments documents;
  // Parameters 6 and 7 are filled to show that they do not count for the folder. The three id
  // lists that do, 0 to 2, stay empty.
  documents.AddIntParam7(9);
  documents.SetIntParam6(kClientType);
  try {
    // GetFolder is called directly, without Execute. The cast discards the returned path, as the
    // exception is what matters.
    static_cast<void>(documents.GetFolder(Repository()));
    // Reached only when GetFolder returns normally. Without it the test would pass even if nothing
    // was thrown.
    ADD_FAILURE() << "no exception";
  } catch (const VySoapException& error) {
    // The code is optional in the exception; value_or turns an absent one into -1 for the
    // comparison.
    EXPECT_EQ(error.GetCode().value_or(-1), ERR_ERROR_INTERNO);
  }
  // Confirms that working out the folder does not contact the server, so the error arises before a
  // request exists.
  EXPECT_EQ(server_.Journal().Size(), 0u);
}

TEST_F(ExchangeTest, GetDocumentsTakesTheFolderFromTheFirstNonEmptyIdSet)
{
  // Each row fills one list fewer than the row before it, from the front. With pages {12, 13} the
  // folder id is 12; without pages, documents {40, 41} give 40; with the third list alone, {70,
  // 71} gives 70. Inside a list the first id counts.
  const struct
  {
    std::vector<int> pages, documents, third;
    int folderId;
  } rows[] = {
      {{12, 13}, {40}, {70}, 12},
      {{}, {40, 41}, {70}, 40},
      {{}, {}, {70, 71}, 70},
  };
  for (const auto& row : rows) {
    // A new command per row is needed because the Add calls accumulate; ids of an earlier row
    // would otherwise decide the folder. An empty vector means that no Add call is made for that
    // list.
    SCGetDocuments documents;
    for (int id : row.pages)
      documents.AddIntParam0(id);
    for (int id : row.documents)
      documents.AddIntParam1(id);
    for (int id : row.third)
      documents.AddIntParam2(id);
    EXPECT_EQ(documents.GetFolderId(), row.folderId);
    // The chosen id goes to GetPaginasPath whichever list it came from, so a document id such as
    // 40 is handled like a page id. Both sides are compared as paths and not as plain text.
    EXPECT_EQ(fs::path(documents.GetFolder(Repository())), fs::path(Repository().GetPaginasPath(row.folderId)));
  }
}

}  // namespace
