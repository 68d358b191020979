// Check-in, synchronisation and registration commands against the simulated content server: what
// each sender puts in the slots, the attachments' types, names and bytes, what the answer gives
// back, and a check-in's whole sequence of commands.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/Commands/CommandExchange.h"
#include "soap/Commands/SCCheckIn.h"
#include "soap/Commands/SCCreateRelatedEditorDocument.h"
#include "soap/Commands/SCDownloadDocStyles.h"
#include "soap/Commands/SCExportGroup.h"
#include "soap/Commands/SCGetExportGroupList.h"
#include "soap/Commands/SCGetObjectStageInfo.h"
#include "soap/Commands/SCRegisterDocPages.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SCUnlockDocument.h"
#include "soap/Commands/SCUploadEditorDocument.h"
#include "soap/Commands/SCUploadFile.h"
#include "soap/Commands/SCVerifyBinaries.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDInfoDoc.h"

namespace {

using namespace command_exchange;

// The id used for the related editor document: the answers to SyncDocPages and
// CreateRelatedEditorDocument carry it, and UploadEditorDocument sends it.
constexpr int kEditorDocumentId = 8800;
// Sent in slot 5 of SyncDocPages and again in slot 15 of CheckIn, so both commands carry the same
// number.
constexpr int kSyncValue = 23;

// Fills the fields a sender sets. A newStage of 0 means "leave field 2 unset" and is not sent as a
// zero, so this helper cannot describe a stage numbered 0.
SDObjectStageInfo StageInfo(int id, int kind, int newStage)
{
  SDObjectStageInfo info;
  info.SetIntField0(id);
  info.SetIntField1(kind);
  if (newStage != 0)
    info.SetIntField2(newStage);
  return info;
}

/// A page of the local document as the check-in order describes it to SCSyncDocPages.
SDInfoSyncDocPages LocalPage(int number, int pageId, int newStage)
{
  SDInfoSyncDocPages page;
  page.SetIntField0(number);
  page.SetIntField1(pageId);
  // The same number goes out twice, as text in field 11 and as an integer in field 12.
  page.SetStringField11(std::to_wstring(number));
  page.SetIntField12(number);
  // As in StageInfo, 0 leaves the field unset, and LocalPageRow has to follow the same rule.
  if (newStage != 0)
    page.SetIntField13(newStage);
  page.SetBoolField15(true);
  // Even page numbers give 1 and odd ones 2: page 1 sends 2 and page 2 sends 1.
  page.SetIntField18(number % 2 == 0 ? 1 : 2);
  return page;
}

// The slot value expected for LocalPage called with the same arguments. The two functions mirror
// each other field by field, so a change to one needs the same change in the other.
SimValue LocalPageRow(int number, int pageId, int newStage)
{
  SimValue row = Row(SDInfoSyncDocPages::kFieldCount, {{0, SimValue::Int(number)},
                                                       {1, SimValue::Int(pageId)},
                                                       {11, SimValue::String(std::to_wstring(number))},
                                                       {12, SimValue::Int(number)},
                                                       {15, SimValue::Bool(true)},
                                                       {18, SimValue::Int(number % 2 == 0 ? 1 : 2)}});
  // Index 13 is filled only for a non-zero stage, matching the field that LocalPage leaves unset.
  if (newStage != 0)
    row.items[13] = SimValue::Int(newStage);
  return row;
}

/// Pages as the server holds them after synchronisation: every kind of field, a nested preset list
/// and empty fields between, so that a copy that changed anything would show.
SimValue ServerPageRows()
{
  // The result depends on no outside state, so a second call gives equal rows. The replay test
  // relies on this: one call makes the server's answer and another the expected slot 13.
  std::vector<SimValue> rows;
  // The two pages differ in most fields, so swapped or repeated pages would be noticed. The second
  // one has id kPageId + 1, false in field 10 and 601 in field 20.
  for (int i = 0; i < 2; ++i) {
    rows.push_back(Row(SDInfoSyncDocPages::kFieldCount,
                       {{0, SimValue::Int(i + 1)},
                        {1, SimValue::Int(kPageId + i)},
                        {2, SimValue::Int(i)},
                        {3, SimValue::Int(1)},
                        {4, SimValue::Int(kItemId + i)},
                        {6, SimValue::Int(40 + i)},
                        {7, SimValue::String(L"Página " + std::to_wstring(i + 1))},
                        {10, SimValue::Bool(i == 0)},
                        {14, List({Row(3, {{0, SimValue::Int(7)}, {1, SimValue::String(L"Press")}})})},
                        {20, SimValue::Int(600 + i)}}));
  }
  return List(rows);
}

// The whole parameter array of an UploadFile command: one slot holding the file. The bytes come
// from the name through BytesFor, as they do on the sending side, so only the name has to agree.
SimValue UploadRow(const std::string& type, const std::string& name)
{
  return SimValue::Array({UploadedFile(type, name, BytesFor(name))});
}

// Builds one table row for SCUploadFile. The type becomes part of the row's name because all these
// rows share code 277 and their test names must differ.
ExchangeRow UploadFileRow(const std::string& type, const std::string& name)
{
  // The lambdas run after this function has returned, so they capture type and name by value.
  // Capturing the reference parameters by reference would leave them dangling.
  return {"UploadFile" + type, 277, true, Folder::None,
          [type, name](ExchangeTest& test) {
            auto command = std::make_unique<SCUploadFile>();
            command->SetFile(test.FileToSend(name, BytesFor(name)), type);
            return command;
          },
          [](ExchangeTest&) { return SimAnswer::Data({}); },
          [type, name](ExchangeTest&) { return UploadRow(type, name); },
          [type, name](const SoapCommand&, ExchangeTest& test) {
            const SimRequest request = test.LastRequest();
            // The size is asserted first because the next line reads attachments[0].
            ASSERT_EQ(request.attachments.size(), 1u);
            // The type is checked on the attachment itself as well as in the slot value that
            // UploadRow describes.
            EXPECT_EQ(request.attachments[0].type, type);
          }};
}

// Builds the table of exchanges. After the name, code, flag and folder, each row has four
// callables: one makes the command, one the server's answer, one the expected slots, and one
// checks what the command reads back. A null last callable means there is nothing more to check.
// For commands that the replay test also sends, the flag equals the third argument it gives to
// Execute.
std::vector<ExchangeRow> CheckInRows()
{
  std::vector<ExchangeRow> rows;

  // The check-in order's new stage goes into field 2 of the page; the item has none.
  rows.push_back({"GetObjectStageInfo", 121, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetObjectStageInfo>();
                    SDObjectStageInfo page = StageInfo(kPageId, 5, 14);
                    // The 0 leaves field 2 of the item unset, so its expected row below has no
                    // index 2.
                    SDObjectStageInfo item = StageInfo(kItemId, 6, 0);
                    command->AddRecordParam0(page);
                    command->AddRecordParam0(item);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // The answer adds fields 3 to 5, which the request did not set, and gives the
                    // item a stage of 3. Reading those values back proves that they came from the
                    // answer.
                    return SimAnswer::Data({List({Row(6, {{0, SimValue::Int(kPageId)},
                                                          {1, SimValue::Int(5)},
                                                          {2, SimValue::Int(14)},
                                                          {3, SimValue::Bool(true)},
                                                          {4, SimValue::Bool(false)},
                                                          {5, SimValue::String(L"Closing")}}),
                                                  Row(6, {{0, SimValue::Int(kItemId)},
                                                          {1, SimValue::Int(6)},
                                                          {2, SimValue::Int(3)},
                                                          {3, SimValue::Bool(false)},
                                                          {4, SimValue::Bool(true)},
                                                          {5, SimValue::String(L"Draft")}})})});
                  },
                  [](ExchangeTest&) {
                    // Both records travel as one list in slot 0, in the order in which they were
                    // added.
                    return SimValue::Array(
                        {List({Row(6, {{0, SimValue::Int(kPageId)}, {1, SimValue::Int(5)}, {2, SimValue::Int(14)}}),
                               Row(6, {{0, SimValue::Int(kItemId)}, {1, SimValue::Int(6)}})})});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& stages = As<SCGetObjectStageInfo>(command);
                    // The count is asserted before the records are read, so a short answer stops
                    // the check here.
                    ASSERT_EQ(stages.GetResultCount0(), 2);
                    SDObjectStageInfo page;
                    SDObjectStageInfo item;
                    ASSERT_TRUE(stages.GetStageInfo(0, page));
                    ASSERT_TRUE(stages.GetStageInfo(1, item));
                    EXPECT_EQ(page.GetIntField0(), kPageId);
                    EXPECT_TRUE(page.GetBoolField3());
                    EXPECT_EQ(page.GetStringField5(), L"Closing");
                    // The request left this field unset, so 3 can only be the server's value.
                    EXPECT_EQ(item.GetIntField2(), 3);
                    EXPECT_FALSE(item.GetBoolField3());
                    EXPECT_TRUE(item.GetBoolField4());
                  }});

  rows.push_back({"VerifyBinaries", 298, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCVerifyBinaries>();
                    // The count must read 0 before the first id is added and 2 after both. The ids
                    // then travel as one list in slot 0.
                    EXPECT_EQ(command->GetParamCount0(), 0);
                    command->AddIntParam0(900);
                    command->AddIntParam0(901);
                    EXPECT_EQ(command->GetParamCount0(), 2);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({SimValue::Bool(false)}); },
                  [](ExchangeTest&) { return SimValue::Array({Ints({900, 901})}); },
                  [](const SoapCommand& command, ExchangeTest&) {
                    // This row covers a false answer, and the replay test further down covers a
                    // true one.
                    EXPECT_FALSE(As<SCVerifyBinaries>(command).GetResultBool0());
                  }});

  rows.push_back({"SyncDocPages", 53, false, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCSyncDocPages>();
                    command->SetIntParam0(kDocumentId);
                    command->SetIntParam1(3);
                    SDInfoSyncDocPages first = LocalPage(1, kPageId, 14);
                    // The first page has a new stage of 14 and the second has none, so one list
                    // covers field 13 both set and unset.
                    SDInfoSyncDocPages second = LocalPage(2, kPageId + 1, 0);
                    command->AddPage(first);
                    command->AddPage(second);
                    command->SetIntParam3(kClientType);
                    // Slot 4 takes a list, so even a single id is added and is expected back as a
                    // list of one.
                    command->AddIntParam4(kItemId);
                    command->SetIntParam5(kSyncValue);
                    SDInfoStage stage;
                    stage.SetIntField0(kItemId);
                    stage.SetIntField1(16);
                    // The stage record goes into slot 6, the last of the seven slots.
                    command->AddStage(stage);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Four answer slots: the page list, a document record, a flag and the editor
                    // document's id. The replay test sends an empty second slot instead, to cover
                    // an answer without a document.
                    return SimAnswer::Data({ServerPageRows(),
                                            Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                                                         {1, SimValue::Int(5)},
                                                                         {2, SimValue::String(L"p101.indd")},
                                                                         {3, SimValue::Int(10)}}),
                                            SimValue::Bool(true), SimValue::Int(kEditorDocumentId)});
                  },
                  [](ExchangeTest&) {
                    // The slots follow the parameter numbers of the setters, 0 to 6, with the
                    // pages in slot 2. Pages and stages are lists of records, while slot 4 is a
                    // list of plain integers.
                    return SimValue::Array({SimValue::Int(kDocumentId), SimValue::Int(3),
                                            List({LocalPageRow(1, kPageId, 14), LocalPageRow(2, kPageId + 1, 0)}),
                                            SimValue::Int(kClientType), Ints({kItemId}), SimValue::Int(kSyncValue),
                                            List({Row(2, {{0, SimValue::Int(kItemId)}, {1, SimValue::Int(16)}})})});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& sync = As<SCSyncDocPages>(command);
                    ASSERT_EQ(sync.GetResultCount0(), 2);
                    SDInfoSyncDocPages page;
                    // Index 1 is the second page of ServerPageRows, so field 1 must be kPageId + 1
                    // and field 20 must be 600 + 1.
                    ASSERT_TRUE(sync.GetSyncPage(1, page));
                    EXPECT_EQ(page.GetIntField1(), kPageId + 1);
                    EXPECT_EQ(page.GetIntField20(), 601);
                    SDInfoDoc newer;
                    // GetServerDocument returns true here because the second answer slot holds a
                    // record.
                    ASSERT_TRUE(sync.GetServerDocument(newer));
                    EXPECT_EQ(newer.GetIntField1(), 5);
                    EXPECT_EQ(newer.GetIntField3(), 10);
                    EXPECT_TRUE(sync.GetResultBool2());
                    EXPECT_EQ(sync.GetResultInt3(), kEditorDocumentId);
                  }});

  // These three type and name pairs are the ones the replay test uploads, in the same order.
  rows.push_back(UploadFileRow("PaginaInDesign", "p101.indd"));
  rows.push_back(UploadFileRow("AdjuntoContenido", "ei501.xml"));
  rows.push_back(UploadFileRow("PrevioPDF", "p101.pdf"));

  rows.push_back({"CheckIn", 50, true, Folder::None,
                  [](ExchangeTest& test) {
                    auto command = std::make_unique<SCCheckIn>();
                    command->SetBoolParam0(true);
                    SDInfoDoc document;
                    document.SetIntField0(kDocumentId);
                    document.SetStringField2(L"p101.indd");
                    document.SetIntField3(1);
                    document.SetIntField19(5);
                    document.SetIntField20(6);
                    command->SetDocument(document);
                    // The two items have opposite flags in fields 2 and 12: true and false for the
                    // first, false and true for the second. An exchanged item or field would
                    // therefore show.
                    for (int i = 0; i < 2; ++i) {
                      SDInfoEI item;
                      item.SetIntField0(kItemId + i);
                      item.SetBoolField2(i == 0);
                      // A false that was set explicitly must travel as a false value, so the
                      // expected rows list index 3 as well.
                      item.SetBoolField3(false);
                      item.SetIntField4(kPageId);
                      item.SetIntField5(kDocumentId);
                      item.SetBoolField12(i == 1);
                      command->AddInfoEI(item);
                    }
                    command->SetIntParam11(2);
                    SDPagePreviewInfo preview;
                    preview.SetIntField0(kPageId);
                    preview.SetIntField1(kDocumentId);
                    preview.SetIntField3(59550);
                    // Field 2 of the preview is skipped here, and the expected row leaves out
                    // index 2 to match.
                    preview.SetIntField4(84225);
                    preview.SetIntField5(1);
                    preview.SetIntField6(14);
                    preview.SetStringField7(L"p101.pdf");
                    command->AddPagePreview(preview);
                    // The 0 leaves the page without a new stage, so its expected row in slot 13
                    // has no index 13.
                    SDInfoSyncDocPages page = LocalPage(1, kPageId, 0);
                    command->AddSyncPage(page);
                    command->SetIntParam15(kSyncValue);
                    SDContentFile xml;
                    xml.SetIntField0(kItemId);
                    xml.SetIntField1(1);
                    xml.SetStringField2(L"ei501.xml");
                    command->AddContentFile(xml);
                    SDContentFile editor;
                    editor.SetIntField0(kItemId);
                    editor.SetIntField1(2);
                    editor.SetStringField2(L"ei501.zed");
                    // Only the second content file sets field 3. The expected row of the first
                    // leaves that index out.
                    editor.SetBoolField3(true);
                    command->AddContentFile(editor);
                    // The file fills slot 17, and its type "EIEditorDoc" has to match the one in
                    // the expected value.
                    command->SetEditorDocument(test.FileToSend("related.zed", BytesFor("related.zed")), "EIEditorDoc");
                    // The last column is 1 for the first relation and 0 for the second. That 0 is
                    // set explicitly, so it is expected as an integer and not as an empty field.
                    const int relations[][3] = {{kItemId, 900, 1}, {kPageId, 901, 0}};
                    for (const auto& relation : relations) {
                      SDBinaryRelationInfo info;
                      info.SetIntField0(relation[0]);
                      info.SetIntField1(relation[1]);
                      info.SetIntField2(relation[2]);
                      command->AddBinaryRelation(info);
                    }
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Field 1 was not set in the document sent, so the 4 read back later must come
                    // from this answer.
                    return SimAnswer::Data({Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                                                         {1, SimValue::Int(4)}})});
                  },
                  [](ExchangeTest&) {
                    // All 19 slots start empty and only those the command sets are filled. Slots 2
                    // to 9 and slot 14 stay empty, but they must still be present so that the
                    // later slots keep their positions.
                    std::vector<SimValue> slots(19, SimValue::Empty());
                    slots[0] = SimValue::Bool(true);
                    slots[1] = Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                                            {2, SimValue::String(L"p101.indd")},
                                                            {3, SimValue::Int(1)},
                                                            {19, SimValue::Int(5)},
                                                            {20, SimValue::Int(6)}});
                    std::vector<SimValue> items;
                    for (int i = 0; i < 2; ++i) {
                      items.push_back(Row(SDInfoEI::kFieldCount, {{0, SimValue::Int(kItemId + i)},
                                                                 {2, SimValue::Bool(i == 0)},
                                                                 {3, SimValue::Bool(false)},
                                                                 {4, SimValue::Int(kPageId)},
                                                                 {5, SimValue::Int(kDocumentId)},
                                                                 {12, SimValue::Bool(i == 1)}}));
                    }
                    // The items come from AddInfoEI, which carries no slot number in its name;
                    // they are expected in slot 10.
                    slots[10] = List(items);
                    slots[11] = SimValue::Int(2);
                    slots[12] = List({Row(SDPagePreviewInfo::kFieldCount, {{0, SimValue::Int(kPageId)},
                                                                           {1, SimValue::Int(kDocumentId)},
                                                                           {3, SimValue::Int(59550)},
                                                                           {4, SimValue::Int(84225)},
                                                                           {5, SimValue::Int(1)},
                                                                           {6, SimValue::Int(14)},
                                                                           {7, SimValue::String(L"p101.pdf")}})});
                    // Calling LocalPageRow with the arguments given to LocalPage above keeps both
                    // sides in step.
                    slots[13] = List({LocalPageRow(1, kPageId, 0)});
                    slots[15] = SimValue::Int(kSyncValue);
                    slots[16] = List({Row(4, {{0, SimValue::Int(kItemId)},
                                              {1, SimValue::Int(1)},
                                              {2, SimValue::String(L"ei501.xml")}}),
                                      Row(4, {{0, SimValue::Int(kItemId)},
                                              {1, SimValue::Int(2)},
                                              {2, SimValue::String(L"ei501.zed")},
                                              {3, SimValue::Bool(true)}})});
                    slots[17] = UploadedFile("EIEditorDoc", "related.zed", BytesFor("related.zed"));
                    // Each row repeats one line of the relations array, in the order in which the
                    // loop added them.
                    slots[18] = List({Row(3, {{0, SimValue::Int(kItemId)}, {1, SimValue::Int(900)}, {2, SimValue::Int(1)}}),
                                      Row(3, {{0, SimValue::Int(kPageId)}, {1, SimValue::Int(901)}, {2, SimValue::Int(0)}})});
                    return SimValue::Array(slots);
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& checkIn = As<SCCheckIn>(command);
                    SDInfoDoc document;
                    ASSERT_TRUE(checkIn.GetInfoDoc(document));
                    EXPECT_EQ(document.GetIntField1(), 4);
                    // The answer holds only the document record, so these items are read back from
                    // the request: the command still gives access to what it sent after the
                    // exchange.
                    ASSERT_EQ(checkIn.GetSentInfoEICount(), 2);
                    for (int i = 0; i < 2; ++i) {
                      SDInfoEI item;
                      ASSERT_TRUE(checkIn.GetSentInfoEI(i, item));
                      EXPECT_EQ(item.GetIntField0(), kItemId + i);
                      // The flag was true for the first item only, which shows that the index
                      // picks the right record.
                      EXPECT_EQ(item.GetBoolField2(), i == 0);
                      EXPECT_EQ(item.GetIntField4(), kPageId);
                    }
                  }});

  rows.push_back({"UnlockDocument", 74, false, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCUnlockDocument>();
                    command->AddIntParam0(kDocumentId);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({}); },
                  [](ExchangeTest&) {
                    // Only slot 0 is set, as a list of ids. The four empty slots after it are
                    // still part of the request.
                    return SimValue::Array({Ints({kDocumentId}), SimValue::Empty(), SimValue::Empty(),
                                            SimValue::Empty(), SimValue::Empty()});
                  },
                  nullptr});

  // The import order registers the page entries whose insert position is not 5.
  rows.push_back({"RegisterDocPages", 52, false, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCRegisterDocPages>();
                    command->SetIntParam0(1);
                    command->SetIntParam1(61);
                    command->SetIntParam2(62);
                    // The middle entry has position 5 and must not be sent. Standing between two
                    // kept entries, it also shows whether the numbering has a gap.
                    const struct
                    {
                      int pageId;
                      int position;
                    } entries[] = {{kPageId, 0}, {kPageId + 1, 5}, {kPageId + 2, 1}};
                    // Counts the pages that are kept, not the entries looked at.
                    int number = 0;
                    for (const auto& entry : entries) {
                      // The skip comes before the number is raised, so a skipped entry uses up no
                      // number.
                      if (entry.position == 5)
                        continue;
                      SDInfoPages page;
                      page.SetIntField0(entry.pageId);
                      page.SetIntField1(entry.position);
                      page.SetIntField2(4000);
                      page.SetIntField3(5000);
                      page.SetIntField4(5);
                      page.SetIntField5(8);
                      page.SetIntField6(4);
                      // The number is raised first, so it starts at 1: kPageId gets 1, kPageId + 1
                      // is skipped and kPageId + 2 gets 2. Field 17 then repeats the same value.
                      page.SetIntField7(++number);
                      page.SetIntField17(number);
                      command->AddPage(page);
                    }
                    command->SetStringParam5(L"Deportes.indd");
                    SDCreateEI item;
                    item.SetIntField0(kItemId);
                    command->AddCreateEI(item);
                    command->SetIntParam7(kClientType);
                    // The false is set explicitly, so slot 9 is expected to hold a false value,
                    // while slots 4 and 8, which are not set, are expected empty.
                    command->SetBoolParam9(false);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // These records sit one level deeper than the other lists: the slot is an
                    // array whose first element is the list. SDArrayInfoEI reads this shape.
                    const SimValue items = SimValue::Array({List({Row(
                        SDInfoEI::kFieldCount, {{0, SimValue::Int(kItemId)}, {5, SimValue::Int(7100)}})})});
                    // The answer slots are the document, the nested items, the created items and
                    // the page results. The last list has entries for the two registered pages
                    // only.
                    return SimAnswer::Data(
                        {Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(7100)}, {1, SimValue::Int(1)}}), items,
                         List({Row(6, {{0, SimValue::Int(kItemId)}, {1, SimValue::Int(2)}})}),
                         List({Row(11, {{0, SimValue::Int(kPageId)}, {1, SimValue::Int(77)}, {6, SimValue::Bool(true)}}),
                               Row(11, {{0, SimValue::Int(kPageId + 2)}, {1, SimValue::Int(78)}})})});
                  },
                  [](ExchangeTest&) {
                    std::vector<SimValue> pages;
                    int number = 0;
                    // Lists only the two pages that are sent, written out by hand instead of
                    // repeating the sender's filter, so a wrong filter there would not go
                    // unnoticed.
                    for (const auto& [pageId, position] : {std::pair{kPageId, 0}, std::pair{kPageId + 2, 1}}) {
                      ++number;
                      pages.push_back(Row(SDInfoPages::kFieldCount, {{0, SimValue::Int(pageId)},
                                                                     {1, SimValue::Int(position)},
                                                                     {2, SimValue::Int(4000)},
                                                                     {3, SimValue::Int(5000)},
                                                                     {4, SimValue::Int(5)},
                                                                     {5, SimValue::Int(8)},
                                                                     {6, SimValue::Int(4)},
                                                                     {7, SimValue::Int(number)},
                                                                     {17, SimValue::Int(number)}}));
                    }
                    // Ten slots in the order of the parameter numbers. The pages are in slot 3 and
                    // the created items in slot 6, with empty slots at 4 and 8.
                    return SimValue::Array({SimValue::Int(1), SimValue::Int(61), SimValue::Int(62), List(pages),
                                            SimValue::Empty(), SimValue::String(L"Deportes.indd"),
                                            List({Row(SDCreateEI::kFieldCount, {{0, SimValue::Int(kItemId)}})}),
                                            SimValue::Int(kClientType), SimValue::Empty(), SimValue::Bool(false)});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& registered = As<SCRegisterDocPages>(command);
                    SDInfoDoc document;
                    ASSERT_TRUE(registered.GetInfoDoc(document));
                    EXPECT_EQ(document.GetIntField0(), 7100);
                    SDArrayInfoEI items;
                    ASSERT_TRUE(registered.GetArrayInfoEI(items));
                    ASSERT_EQ(items.GetInfoEICount(), 1);
                    ASSERT_EQ(registered.GetResultCount2(), 1);
                    SDCreateEI created;
                    // The request set only field 0 of this record, so the 2 in field 1 comes from
                    // the answer.
                    ASSERT_TRUE(registered.GetCreateEI(0, created));
                    EXPECT_EQ(created.GetIntField1(), 2);
                    ASSERT_EQ(registered.GetResultCount3(), 2);
                    SDApplyDocPage apply;
                    // Index 1 is the second registered page, kPageId + 2, because the skipped
                    // entry has no result.
                    ASSERT_TRUE(registered.GetApplyDocPage(1, apply));
                    EXPECT_EQ(apply.GetIntField0(), kPageId + 2);
                    EXPECT_EQ(apply.GetIntField1(), 78);
                  }});

  rows.push_back({"CreateRelatedEditorDocument", 283, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCCreateRelatedEditorDocument>();
                    command->SetIntParam0(kDocumentId);
                    // 595.5 and 842.25 have exact binary float values, so they can be compared
                    // without a tolerance.
                    command->SetFloatParam1(595.5F);
                    command->SetFloatParam2(842.25F);
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({SimValue::Int(kEditorDocumentId), SimValue::Int(3)}); },
                  [](ExchangeTest&) {
                    return SimValue::Array(
                        {SimValue::Int(kDocumentId), SimValue::Float(595.5F), SimValue::Float(842.25F)});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    // Both results are read through the SoapCommand base, so no cast to the
                    // concrete command is needed.
                    EXPECT_EQ(command.GetResultInt0(), kEditorDocumentId);
                    EXPECT_EQ(command.GetResultInt1(), 3);
                  }});

  rows.push_back({"UploadEditorDocument", 284, true, Folder::None,
                  [](ExchangeTest& test) {
                    auto command = std::make_unique<SCUploadEditorDocument>();
                    // The id and the 3 in the next line are the two values that the
                    // CreateRelatedEditorDocument row gets back.
                    command->SetIntParam0(kEditorDocumentId);
                    command->SetIntParam1(3);
                    command->SetFileParam2(test.FileToSend("p101.zed", BytesFor("p101.zed")), "EIEditorDoc", L"");
                    return command;
                  },
                  [](ExchangeTest&) { return SimAnswer::Data({}); },
                  [](ExchangeTest&) {
                    // The file is the third slot, after the two integers. With an empty answer
                    // there is nothing to read back, so the row has no check.
                    return SimValue::Array({SimValue::Int(kEditorDocumentId), SimValue::Int(3),
                                            UploadedFile("EIEditorDoc", "p101.zed", BytesFor("p101.zed"))});
                  },
                  nullptr});

  rows.push_back({"GetExportGroupList", 261, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCGetExportGroupList>();
                    command->SetBoolParam0(true);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // The record leaves index 1 out between filled ones, so reading fields 2 and 3
                    // correctly shows that fields are found by index.
                    return SimAnswer::Data({List({Row(4, {{0, SimValue::Int(4)},
                                                          {2, SimValue::String(L"Web")},
                                                          {3, SimValue::String(L"web export")}})})});
                  },
                  [](ExchangeTest&) { return SimValue::Array({SimValue::Bool(true)}); },
                  [](const SoapCommand& command, ExchangeTest&) {
                    SDExportGroup group;
                    ASSERT_TRUE(As<SCGetExportGroupList>(command).GetExportGroup(0, group));
                    EXPECT_EQ(group.GetStringField2(), L"Web");
                    EXPECT_EQ(group.GetStringField3(), L"web export");
                  }});

  // Names compare exactly: "url" is not "URL", and the first of two "URL" rows wins.
  rows.push_back({"ExportGroup", 27, true, Folder::None,
                  [](ExchangeTest&) {
                    auto command = std::make_unique<SCExportGroup>();
                    command->SetIntParam0(4);
                    command->SetIntParam1(6);
                    command->SetIntParam2(kItemId);
                    return command;
                  },
                  [](ExchangeTest&) {
                    // Makes one parameter record with the name in field 0 and the value in field
                    // 2; field 1 is not given.
                    const auto param = [](const wchar_t* name, const wchar_t* value) {
                      return Row(3, {{0, SimValue::String(name)}, {2, SimValue::String(value)}});
                    };
                    // The lower-case name comes first on purpose: a search that ignored case would
                    // return its value for "URL". The third row would show a search that took the
                    // last match.
                    return SimAnswer::Data({List({param(L"url", L"http://lower.example/"),
                                                  param(L"URL", L"https://cms.example/export?id=501"),
                                                  param(L"URL", L"https://second.example/")})});
                  },
                  [](ExchangeTest&) {
                    // Slots 3 and 4 are not set by the sender and are expected empty.
                    return SimValue::Array({SimValue::Int(4), SimValue::Int(6), SimValue::Int(kItemId),
                                            SimValue::Empty(), SimValue::Empty()});
                  },
                  [](const SoapCommand& command, ExchangeTest&) {
                    const auto& exportGroup = As<SCExportGroup>(command);
                    SDExportParam param;
                    ASSERT_TRUE(exportGroup.FindParam(L"URL", param));
                    EXPECT_EQ(param.GetStringField2(), L"https://cms.example/export?id=501");
                    // The same param object is used again, so a successful search has to replace
                    // the value of the one before.
                    ASSERT_TRUE(exportGroup.FindParam(L"url", param));
                    EXPECT_EQ(param.GetStringField2(), L"http://lower.example/");
                    // "Url" differs from both stored names only in case, and "URL " only by a
                    // trailing space, so both searches must fail.
                    EXPECT_FALSE(exportGroup.FindParam(L"Url", param));
                    EXPECT_FALSE(exportGroup.FindParam(L"URL ", param));
                  }});
  return rows;
}

// Adds a parameter to the ExchangeTest fixture that the plain tests below also use. The parameter
// is an index into CheckInRows, not a row.
class CheckInExchangeTest : public ExchangeTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(CheckInExchangeTest, SlotsAnswerAndFiles)
{
  // The table is built again for each test, and at() throws if the index is outside it.
  RunExchange(CheckInRows().at(GetParam()));
}

// Range leaves out its end value, so the 13 rows give the indices 0 to 12. The end is taken from
// the table, so an added row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Commands, CheckInExchangeTest, ::testing::Range<std::size_t>(0, CheckInRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // The row is copied because the vector is a temporary that is gone
                           // after this statement; a reference into it would dangle.
                           const ExchangeRow row = CheckInRows()[info.param];
                           // Gives names such as 121_GetObjectStageInfo. Names must be unique and,
                           // as GoogleTest requires, contain only letters, digits and underscores,
                           // which also binds the row names above.
                           return std::to_string(row.code) + "_" + row.name;
                         });

// A check-in as its order sends it: stage information, binary check, styles download,
// synchronisation, the three uploads, a check-in that the server refuses, then the unlock. The
// pages that synchronisation returned travel unchanged in slot 13 of the check-in.
TEST_F(ExchangeTest, ACheckInReplaySendsTheStepsInOrderAndUnlocksAfterAFailedCheckIn)
{
  // Answers are stored by command code before the first call. Codes 277 and 74 get none here, yet
  // the test requires those calls to succeed.
  server_.SetAnswer(121, SimAnswer::Data({List({Row(6, {{0, SimValue::Int(kPageId)},
                                                        {1, SimValue::Int(5)},
                                                        {3, SimValue::Bool(true)}})})}));
  server_.SetAnswer(298, SimAnswer::Data({SimValue::Bool(true)}));
  server_.SetAnswer(140, SimAnswer::Data({List({})}));
  // The empty second slot stands for "no server document" and the 0 in the last for "no editor
  // document"; both are checked after the synchronisation.
  server_.SetAnswer(53, SimAnswer::Data({ServerPageRows(), SimValue::Empty(), SimValue::Bool(false), SimValue::Int(0)}));
  // Makes the check-in fail with code 12, which leads to the unlock and to the single report
  // checked at the end.
  server_.SetAnswer(50, SimAnswer::Error(12, L"The document is locked by another user"));

  // The check-in's call is made before its command, so the command (and the answer it holds) goes
  // first; the command collects the synchronised pages from the earlier steps.
  ZelServerCall checkInCall;
  SCCheckIn checkIn;
  // Becomes true once synchronisation succeeds and false again only if the check-in succeeds. It
  // decides whether the unlock is sent.
  bool locked = false;
  {
    ZelServerCall call;
    SCGetObjectStageInfo stages;
    SDObjectStageInfo page = StageInfo(kPageId, 5, 0);
    stages.AddRecordParam0(page);
    ASSERT_TRUE(call.Execute(stages, nullptr, true));
  }
  {
    ZelServerCall call;
    SCVerifyBinaries binaries;
    binaries.AddIntParam0(900);
    // The command has one id at this point, so the check is sent with a list that is not empty.
    ASSERT_GT(binaries.GetParamCount0(), 0);
    ASSERT_TRUE(call.Execute(binaries, nullptr, true));
    EXPECT_TRUE(binaries.GetResultBool0());
  }
  {
    ZelServerCall call;
    SCDownloadDocStyles styles;
    styles.AddIntParam0(kDocumentId);
    ASSERT_TRUE(call.Execute(styles, nullptr, true));
  }
  // Starts at -1 so that the 0 expected later can only come from the synchronisation's answer.
  int editorDocument = -1;
  {
    ZelServerCall call;
    SCSyncDocPages sync;
    sync.SetIntParam0(kDocumentId);
    sync.SetIntParam1(3);
    // One local page is sent but two come back, so the check-in's page list clearly comes from the
    // server and not from this page.
    SDInfoSyncDocPages page = LocalPage(1, kPageId, 0);
    sync.AddPage(page);
    sync.SetIntParam3(kClientType);
    sync.SetIntParam5(kSyncValue);
    ASSERT_TRUE(call.Execute(sync, nullptr, false));
    // Set directly after the successful call, because every later step up to the check-in runs
    // with the document locked.
    locked = true;
    // The pages are handed over inside this block, because sync and the answer it holds are
    // destroyed at its end. checkIn has to keep them until it is sent several steps later.
    for (int i = 0; i < sync.GetResultCount0(); ++i) {
      SDInfoSyncDocPages serverPage;
      ASSERT_TRUE(sync.GetSyncPage(i, serverPage));
      checkIn.AddSyncPage(serverPage);
    }
    SDInfoDoc newer;
    // The second answer slot was empty, so there is no document to read and the method returns
    // false.
    EXPECT_FALSE(sync.GetServerDocument(newer));
    editorDocument = sync.GetResultInt3();
  }
  // Serves twice: it drives the uploads below and later gives the expected values, so the order
  // here is the order checked in the journal.
  const struct
  {
    const char* type;
    const char* name;
  } uploads[] = {{"PaginaInDesign", "p101.indd"}, {"AdjuntoContenido", "ei501.xml"}, {"PrevioPDF", "p101.pdf"}};
  for (const auto& upload : uploads) {
    // Each upload gets a call and a command of its own, so no slot or attachment is carried over
    // from the one before.
    ZelServerCall call;
    SCUploadFile file;
    file.SetFile(FileToSend(upload.name, BytesFor(upload.name)), upload.type);
    ASSERT_TRUE(call.Execute(file, nullptr, true));
  }
  {
    // The synchronised pages are already in checkIn from the earlier step; this block adds the
    // remaining parameters and then sends the command.
    checkIn.SetBoolParam0(false);
    SDInfoDoc document;
    document.SetIntField0(kDocumentId);
    document.SetStringField2(L"p101.indd");
    document.SetIntField3(1);
    checkIn.SetDocument(document);
    checkIn.SetIntParam11(2);
    checkIn.SetIntParam15(kSyncValue);
    EXPECT_EQ(editorDocument, 0) << "no related editor document: slot 17 stays empty";
    // The refused check-in makes Execute return false, so locked stays true. If it returned true,
    // no unlock would follow and code 74 would be missing from the list below.
    if (checkInCall.Execute(checkIn, nullptr, true))
      locked = false;
    // The server's code stays readable on the command after the failed call.
    EXPECT_EQ(checkIn.GetErrorCode(), 12);
  }
  if (locked) {
    ZelServerCall call;
    SCUnlockDocument unlock;
    unlock.AddIntParam0(kDocumentId);
    ASSERT_TRUE(call.Execute(unlock, nullptr, false));
  }

  // The journal holds the requests as the server received them, in order of arrival, including the
  // check-in it refused.
  const std::vector<SimRequest> requests = server_.Journal().Requests();
  std::vector<int> codes;
  for (const SimRequest& request : requests)
    codes.push_back(request.commandType);
  // The four opening steps, three uploads under the same code, the refused check-in and the
  // unlock: nine requests.
  EXPECT_EQ(codes, (std::vector<int>{121, 298, 140, 53, 277, 277, 277, 50, 74}));
  // The lines below index up to requests[8], and the comparison above does not stop the test, so
  // the size is asserted here.
  ASSERT_EQ(requests.size(), 9u);
  for (std::size_t i = 0; i < std::size(uploads); ++i) {
    // Four requests come before the uploads, so upload i is request 4 + i: 4, 5 and 6.
    ExpectSameValue(*requests[4 + i].params, UploadRow(uploads[i].type, uploads[i].name),
                    std::string("upload ") + uploads[i].type);
  }
  // Request 7 is the check-in. The reference stays valid because requests lives until the end of
  // the test.
  const SimValue& sent = *requests[7].params;
  ASSERT_EQ(sent.items.size(), 19u);
  // Compares with a fresh copy of the rows the server returned, nested list and empty fields
  // included, so any change on the way through checkIn shows.
  ExpectSameValue(sent.items[13], ServerPageRows(), "check-in slot 13");
  EXPECT_EQ(sent.items[17].kind, SimValue::Kind::Empty);
  // Neither an editor document nor a file in the document record was set, so the request must
  // carry no attachment at all.
  EXPECT_TRUE(requests[7].attachments.empty());
  // The last request names the same document that the synchronisation and the check-in used.
  ExpectSameValue(*requests[8].params,
                  SimValue::Array({Ints({kDocumentId}), SimValue::Empty(), SimValue::Empty(), SimValue::Empty(),
                                   SimValue::Empty()}),
                  "unlock");

  // Only the refused check-in may be reported: one entry of the server error kind, with the
  // server's own code 12. The eight successful calls add none.
  const std::vector<server_call_test::Report> reports = reporter_.Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, server_call_test::Report::Kind::ServerErrors);
  EXPECT_EQ(reports[0].code, 12);
}

// The file's own type travels in the item's file-type element beside the DIME type, both on a
// command's file slot and on a record's file field; a file without one sends it empty.
TEST_F(ExchangeTest, AFilesTypeTravelsInTheItemsFileTypeElement)
{
  // The empty type runs first, then "PDF". Each literal is turned into a std::string for its pass.
  for (const std::string fileType : {"", "PDF"}) {
    SCOPED_TRACE(fileType);
    // Without clearing, the second pass would find four requests, and indices 0 and 1 would still
    // be those of the first pass.
    server_.Journal().Clear();
    {
      ZelServerCall call;
      SCUploadFile command;
      std::unique_ptr<VyFile> file = FileToSend("p101.pdf", BytesFor("p101.pdf"));
      // The type has to be set before the file is handed over, because the move below leaves this
      // pointer empty.
      file->SetFileType(fileType);
      command.SetFile(std::move(file), "PrevioPDF");
      ASSERT_TRUE(call.Execute(command, nullptr, true));
    }
    {
      ZelServerCall call;
      SCCheckIn command;
      SDInfoDoc document;
      document.SetIntField0(kDocumentId);
      std::unique_ptr<VyFile> file = FileToSend("p101.indd", BytesFor("p101.indd"));
      file->SetFileType(fileType);
      // release() gives up the unique_ptr's ownership as the raw pointer goes to the record, so
      // this test does not delete the file afterwards.
      document.SetAttachedFileField5(file.release(), "DocumentoInDesign");
      command.SetDocument(document);
      ASSERT_TRUE(call.Execute(command, nullptr, true));
    }
    const std::vector<SimRequest> requests = server_.Journal().Requests();
    // One upload and one check-in for each pass, in that order; the indices below depend on it.
    ASSERT_EQ(requests.size(), 2u);
    // SetFile puts the file straight into slot 0, so the file is the slot's value itself.
    const SimValue& uploaded = requests[0].params->items.at(0);
    EXPECT_EQ(uploaded.attachmentType, "PrevioPDF");
    // attachmentType holds the type given with the file to the command, and narrow the file's own
    // type. In the first pass narrow must be empty although "PrevioPDF" is present.
    EXPECT_EQ(uploaded.narrow, fileType);
    // Slot 1 of the check-in is the document record. The file sits one level deeper than in the
    // upload, as that record's field 5.
    const SimValue& record = requests[1].params->items.at(1);
    // Stops here if the slot holds no record, since the next line looks inside it.
    ASSERT_EQ(record.kind, SimValue::Kind::Array);
    const SimValue& inRecord = record.items.at(5);
    EXPECT_EQ(inRecord.attachmentType, "DocumentoInDesign");
    EXPECT_EQ(inRecord.narrow, fileType);
  }
}

}  // namespace
