// The check-in order against the simulated content server: the main sequence on a checked-out page
// document, the stops and their unlock, the page synchronisation, the kept copies and the document's
// state afterwards; the DepositarPagina request's order.

#include "ui/shell/orders/KelODepositarPagina.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FakeLoginData.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/export/ExportIDs.h"
#include "host/testing/TextBuilder.h"
#include "FakeModelUtils.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/RecordingContentMerger.h"
#include "commonZi/VyZiPageData.h"
#include "host/journal/Journal.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "soapH.h"
#include "testing/SimJson.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelContentManager.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/orders/KelDepositarPaginaHandler.h"
#include "ui/shell/orders/KelRetirarPaginaHandler.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/VyIdleTask.h"

namespace depositar_pagina_test {

namespace fs = std::filesystem;

// The codes by which the simulated server is scripted and read back: SetAnswer and SetScript set
// what a code is answered with, RequestsForCode picks its requests out of the journal, and Codes()
// lists them in the order they were sent.
constexpr int kCheckIn = 50;
constexpr int kSyncDocPages = 53;
constexpr int kUnlockDocument = 74;
constexpr int kGetObjectStageInfo = 121;
constexpr int kDownloadDocStyles = 140;
constexpr int kUploadFile = 277;
constexpr int kGetPresets = 113;
constexpr int kClientType = 3;
constexpr int kDocumentId = 812;

/// A table row prints as its name, in failure messages and in the test names.
template <typename Row>
  requires requires(const Row& row) { row.name; }
// The constraint limits this printer to rows with a `name` member. GoogleTest finds it by
// argument-dependent lookup, so it must stay in the namespace of the row types.
void PrintTo(const Row& row, std::ostream* out)
{
  *out << row.name;
}

// GoogleTest accepts letters and digits in a parameter name and wants the names in a suite to be
// unique, so the `name` of a new table row has to keep to both.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
  return info.param.name;
}

// Builds one positional server row: `count` empty fields, then the listed ones filled in.
// Fields(6, {{0, a}, {2, b}}) gives a, empty, b, empty, empty, empty. An index at or beyond
// `count` throws from at() instead of widening the row.
SimValue Fields(std::size_t count, const std::map<std::size_t, SimValue>& set)
{
  std::vector<SimValue> fields(count, SimValue::Empty());
  for (const auto& [index, value] : set)
    fields.at(index) = value;
  return SimValue::Array(fields);
}

/// One page row of the synchronisation's answer.
struct SyncRow
{
  // The tests fill this by position: {2, 46, 2, 1, 30, 40} is page number 2, page id 46, order 2,
  // action 1, EI 30 whose own id is 40. Action 1 adds the EI to the page and action 2 removes it;
  // the short form {1, 45, 1} leaves the action at 0, which changes no item.
  int number = 1;
  int pageId = 45;
  int order = 1;
  int action = 0;
  int eiId = 0;
  int ownEi = 0;
};

/// The presets the server names for a page: the main one (id 0: none) and the additional ones.
struct PresetRow
{
  int id = 0;
  std::wstring name;
  int version = 1;
};

// Written by position in the tables: {{3, L"Prensa"}, {}, false, L""} is main preset 3 at version
// 1, no additional presets, no restriction to the page's own item and no page text.
struct PagePresets
{
  PresetRow main;
  std::vector<PresetRow> additional;
  // When set, the page gets its PDF just when its own editorial item is part of the check-in.
  bool ownEiOnly = false;
  std::wstring text;
};

// The answer has four slots: the page rows, the record of a newer server version (empty here, so
// nothing is merged), the flag that asks for PDFs of pages outside the order as well, and the id
// of a related editor document (0: none). Tests that need slot 1 or slot 3 filled build or alter
// the answer themselves.
SimAnswer SyncAnswer(const std::vector<SyncRow>& rows, bool allPages = false,
                     const std::map<int, PagePresets>& presets = {})
{
  std::vector<SimValue> sim;
  for (const SyncRow& row : rows) {
    // Field 6 is the main preset's id and starts at 0. A page found in `presets` overwrites it and
    // adds fields 7 to 10 and 14; a page not found there leaves those fields empty.
    std::map<std::size_t, SimValue> fields{{0, SimValue::Int(row.number)}, {1, SimValue::Int(row.pageId)},
                                           {2, SimValue::Int(row.order)},  {3, SimValue::Int(row.action)},
                                           {4, SimValue::Int(row.eiId)},   {6, SimValue::Int(0)},
                                           {20, SimValue::Int(row.ownEi)}};
    // The lookup goes by page id, so two rows of the same page, as with an added and a removed
    // item, would both carry that page's presets.
    if (const auto found = presets.find(row.pageId); found != presets.end()) {
      const PagePresets& page = found->second;
      fields[6] = SimValue::Int(page.main.id);
      fields[7] = SimValue::String(page.main.name);
      fields[8] = SimValue::Int(page.main.version);
      fields[9] = SimValue::String(page.text);
      fields[10] = SimValue::Bool(page.ownEiOnly);
      std::vector<SimValue> list;
      for (const PresetRow& preset : page.additional)
        list.push_back(Fields(5, {{0, SimValue::Int(preset.id)}, {1, SimValue::String(preset.name)},
                                  {2, SimValue::Int(preset.version)}}));
      fields[14] = SimValue::Array(list);
    }
    sim.push_back(Fields(21, fields));
  }
  return SimAnswer::Data({SimValue::Array(sim), SimValue::Empty(), SimValue::Bool(allPages), SimValue::Int(0)});
}

// Binary mode keeps the bytes unchanged, which matters where the result is served as an attachment
// or compared with another file. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Grants the privileges of its set.
class GrantedPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
 public:
  explicit GrantedPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  void LoadPrivileges() override {}
  bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
  // The object arguments are ignored, so a granted id holds for every object. The set starts
  // empty: a test that needs a privilege inserts its id before running the order.
  bool HasPrivilege(hs::int32 privilegeId, hs::int32, hs::int32) const override
  {
    return granted.count(privilegeId) != 0;
  }
  std::set<int> granted;
};

/// The stage answer: page 45 asks for the checks; strict forbids incorrect styles.
SimAnswer StageAnswer(bool checked, bool strict)
{
  // Field 1 is the object type, with the same 5 that the order sends for a page in its stage
  // request. Field 3 turns on the problem report for the page and field 4 is the strict styles
  // flag. Only page 45 gets a row.
  return SimAnswer::Data({SimValue::Array({Fields(6, {{0, SimValue::Int(45)}, {1, SimValue::Int(5)},
                                                      {3, SimValue::Bool(checked)}, {4, SimValue::Bool(strict)}})})});
}

/// A page document p812(00003).indd in the repository, checked out with its editorial items
/// (EI 9 on page 45, EI 10 on page 46, both marks set); the model's login data, document records
/// and content manager faked; message boxes answered by the scripted modal service.
class DepositarPagina : public server_call_test::ServerCallTest
{
 protected:
  // The login fake is filled before ZelLoginData is attached at the end, so the session starts
  // with the user, client type and initialised flag in place. The pointers to the fakes are kept
  // so that tests can change their answers later; the fixture does not delete them.
  void SetUp() override
  {
    ServerCallTest::SetUp();
    StartServer();
    privileges_ = InstallWorkspaceFake<GrantedPrivileges>();
    login_ = InstallWorkspaceFake<FakeLoginData>();
    login_->loginName = L"ana";
    login_->clientType = kClientType;
    login_->initialised = true;
    InstallWorkspaceFake<FakeModelUtils>();
    contents_ = InstallWorkspaceFake<FakeZelContentManager>();
    // Lets the attaching of item contents succeed by default; the ContentNotAttached row turns it
    // off.
    contents_->exportEiContentAnswer = true;
    InstallTestBlobs();
    hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
    ZelLoginData::GetInstance().Attach();
  }

  // The validity test is needed because a complete check-in closes the document itself. Detach
  // undoes the Attach of SetUp before the base fixture takes the server and host state down.
  void TearDown() override
  {
    if (document_.IsValid())
      document_.Close();
    ZelLoginData::GetInstance().Detach();
    ServerCallTest::TearDown();
  }

  // Built anew on each call for the user "ana", the same name as in the login fake. That match is
  // what makes the test and the order look in the same folders.
  KelRepositorioLocal Repository() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")); }

  // The file name holds the document id and the version padded to five digits, so it has to agree
  // with the id 812 and the version 3 that OpenCheckedOutDocument sets.
  fs::path DocumentPath() const { return fs::path(Repository().GetPaginasPath(kDocumentId)) / "p812(00003).indd"; }

  /// Writes and opens the document with `pages` pages (ids 45, 46, ...) and the two items; with
  /// overset, page 45 shows a text too long for its frame; with styles, its paragraph styles.
  void OpenCheckedOutDocument(int pages = 2, bool overset = false, const std::vector<std::string>& styles = {})
  {
    // The builder makes the content and writes the file; the document is then reopened from the
    // repository path, so that the order sees it as one checked out to that place. Ids, marks and
    // items are added afterwards through KelDocument.
    hs::DocumentSetup setup;
    setup.pageCount = pages;
    hs::DocBuilder builder(setup);
    if (overset) {
      hs::TextBuilder text(builder);
      text.AddTextFrame(builder.GetSpreads().front(), {10, 10, 50, 30},
                        text.AddStory("one two three four five six seven eight nine ten"));
    }
    AddStyles(builder, styles);
    fs::create_directories(DocumentPath().parent_path());
    ASSERT_TRUE(builder.WriteFile(hs::IDFile(DocumentPath())));
    // The builder's own document is closed before the file is opened again, so that one open
    // document stands for the file.
    ZiDocument(builder.GetDocument()).Close();
    ASSERT_TRUE(document_.Open(DocumentPath().wstring(), true));
    document_.SetDocumentId(kDocumentId);
    document_.SetDocType(1);
    document_.SetVersion(3);
    // With two pages this gives page 45 order 1 at index 0 and page 46 order 2 at index 1. The
    // SyncAnswer rows {1, 45, 1} and {2, 46, 2} describe the same state, so synchronising with
    // them changes nothing.
    for (int i = 0; i < pages; ++i) {
      VyZiPageData data(document_.GetPageByIndex(i));
      data.SetPageId(45 + i);
      data.SetOrder(i + 1);
      data.SetPageIndex(i);
    }
    // Each item has a second id, ei + 10: 19 for EI 9 and 20 for EI 10. Pages and frames refer to
    // an item by this second id, which is why tests call SetEiId(19) to tie something to EI 9.
    for (int ei : {9, 10}) {
      document_.SetEiInfo(ei, ei + 10, ei == 9 ? 45 : 46, true, true);
      document_.SetEiLayoutCheckout(ei, true, true);
      document_.SetEiContentCheckout(ei, true, true);
      document_.SetEiType(ei, 2);
    }
    // The records are put into the document first and the file is saved after that, so the file on
    // disk holds them too and the order starts from a document without unsaved changes.
    document_.SaveDocData();
    ASSERT_TRUE(document_.Save());
  }

  // The styles go to the document's own workspace, directly under the root because the parent id
  // is kInvalidUID. The same helper fills the page document and the served reference, so the two
  // can be compared by style name.
  static void AddStyles(hs::DocBuilder& builder, const std::vector<std::string>& styles)
  {
    const hs::InterfacePtr<hs::IStyleGroupManager> manager(
        hs::InterfacePtr<hs::IDocument>(builder.GetDocument(), hs::IID_IDOCUMENT)->GetDocWorkSpace(),
        hs::IID_IPARASTYLEGROUPMANAGER);
    for (const std::string& style : styles)
      manager->NewStyle(hs::kInvalidUID, hs::PMString(style));
  }

  /// The server's reference styles document for the document, named `name`; garbage when unreadable.
  void ServeStyles(const std::wstring& name, const std::vector<std::string>& styles, bool unreadable = false)
  {
    // The unreadable case serves 14 bytes of plain text under the usual name, so the download
    // succeeds and the failure comes when the reference is opened.
    std::string bytes = "not a document";
    if (!unreadable) {
      hs::DocBuilder builder;
      AddStyles(builder, styles);
      const fs::path file = home_.Path() / "server-files" / "styles.indd";
      fs::create_directories(file.parent_path());
      EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
      // Closed before the bytes are read, so the served reference does not remain as an open
      // document next to the page document.
      ZiDocument(builder.GetDocument()).Close();
      bytes = ReadBytes(file);
    }
    // The file value describes itself as name and size, for instance "styles.indd:14" for the
    // unreadable text. The name is narrowed character by character, so it has to be plain ASCII.
    server_.SetAnswer(kDownloadDocStyles,
                      SimAnswer::Data({SimValue::Array({Fields(6, {{0, SimValue::Int(50)},
                                                                   {2, SimValue::File("bin", std::string(name.begin(), name.end()) + ":" + std::to_string(bytes.size()), bytes, name)}})})}));
  }

  // Lists the command codes in the order sent. Requests of another operation are passed over, so
  // the expected lists in the tests hold just the commands.
  std::vector<int> Codes()
  {
    std::vector<int> codes;
    for (const SimRequest& request : server_.Journal().Requests())
      if (request.operation == "ExecCommand")
        codes.push_back(request.commandType);
    return codes;
  }

  // Collects the main message of each box. The list of styles travels separately in the request's
  // textBlock, and a refusal told by the server call goes to the reporter, so neither appears
  // here.
  std::vector<std::string> AlertMessages() const
  {
    std::vector<std::string> messages;
    for (const ScriptedRequest& request : modal_.Requests())
      messages.push_back(request.message.toStdString());
    return messages;
  }

  // Reads one of an item's two marks. The flag starts out false, so a query that leaves it
  // untouched counts as not checked out.
  bool Marks(int ei, bool layout) const
  {
    bool mark = false;
    if (layout)
      document_.IsEiLayoutCheckedOut(ei, mark);
    else
      document_.IsEiContentCheckedOut(ei, mark);
    return mark;
  }

  // Members are destroyed in reverse order, so document_, declared last, goes while the host
  // declared here still exists.
  hs::TestHost host_;
  FakeLoginData* login_ = nullptr;
  GrantedPrivileges* privileges_ = nullptr;
  FakeZelContentManager* contents_ = nullptr;
  ScriptedModalService modal_;
  KelDocument document_;
};

TEST_F(DepositarPagina, CompleteCheckInUploadsChecksInAndClosesTheDocument)
{
  OpenCheckedOutDocument();
  // The rows repeat what the document already holds, so any later difference comes from the
  // check-in and not from the synchronisation.
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  const std::string uploaded = ReadBytes(DocumentPath());

  // The second argument is the revision flag, the third releases the layout and the fourth
  // releases the content. Here it is a full check-in: both pages and both kinds of mark.
  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.AddPage(46);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorCode() << " " << order.GetErrorText();
  // The sequence fixes the design of the order: stages and styles are checked first, the
  // synchronisation then locks the document on the server, and the uploads precede the check-in
  // that refers to them. No preset is requested because the login's checkinSetting is off.
  EXPECT_EQ(Codes(), (std::vector<int>{kGetObjectStageInfo, kDownloadDocStyles, kSyncDocPages, kUploadFile, kCheckIn}))
      << "no unlock after a successful check-in";

  const std::vector<SimRequest> stages = server_.Journal().RequestsForCode(kGetObjectStageInfo);
  ASSERT_EQ(stages.size(), 1u);
  // Field 0 is the id and field 1 the type: 5 for a page, 6 for an editorial item. The order was
  // given pages alone, so the rows for EIs 9 and 10 show that it finds the items through their
  // pages.
  const std::vector<SimValue>& rows = stages[0].params->items.at(0).items;
  ASSERT_EQ(rows.size(), 4u) << "pages 45 and 46, then EIs 9 and 10";
  EXPECT_EQ(rows[0].items.at(0).number, 45);
  EXPECT_EQ(rows[0].items.at(1).number, 5);
  EXPECT_EQ(rows[2].items.at(0).number, 9);
  EXPECT_EQ(rows[2].items.at(1).number, 6);

  const std::vector<SimRequest> uploads = server_.Journal().RequestsForCode(kUploadFile);
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_EQ(uploads[0].attachments.size(), 1u);
  EXPECT_EQ(uploads[0].params->items.at(0).attachmentType, "PaginaInDesign");
  EXPECT_FALSE(uploads[0].attachments[0].bytes.empty());

  const std::vector<SimRequest> checkIns = server_.Journal().RequestsForCode(kCheckIn);
  ASSERT_EQ(checkIns.size(), 1u);
  // The check-in's parameters go by position: 0 is the revision flag, 1 the document record, 10
  // the item rows, 12 the PDF rows, 13 the synchronisation's rows, 16 the content files, 17 the
  // related editor document and 18 the image relations.
  const std::vector<SimValue>& params = checkIns[0].params->items;
  EXPECT_EQ(params.at(0).number, 0) << "not a revision";
  EXPECT_EQ(params.at(1).items.at(0).number, kDocumentId);
  EXPECT_EQ(params.at(1).items.at(2).text, L"p812(00003).indd");
  EXPECT_EQ(params.at(1).items.at(3).number, 1);
  ASSERT_EQ(params.at(10).items.size(), 2u);
  for (const SimValue& ei : params.at(10).items) {
    EXPECT_EQ(ei.items.at(2).number, 1) << "layout released";
    EXPECT_EQ(ei.items.at(3).number, 1) << "content released";
    EXPECT_EQ(ei.items.at(5).number, kDocumentId);
  }
  EXPECT_EQ(params.at(11).number, 2);
  EXPECT_EQ(params.at(13).items.size(), 2u) << "the synchronisation's rows, unchanged";

  std::vector<std::string> view = host_.GetJournal().Texts("view");
  // All view work has to happen inside the layout scope, so the journal must show its beginning
  // and must have its end as the last view entry.
  ASSERT_FALSE(view.empty());
  EXPECT_NE(std::find(view.begin(), view.end(), "begin scope"), view.end());
  EXPECT_EQ(view.back(), "end scope") << "the layout scope closes last";

  EXPECT_FALSE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid()) << "nothing left checked out: closed";
  // The order has closed the document, so the handle is dropped here and TearDown has nothing left
  // to close.
  document_ = KelDocument();
  const fs::path copy = fs::path(Repository().GetCopiasPaginasPath(kDocumentId)) / "p812(00003)-1.indd";
  EXPECT_TRUE(fs::exists(copy)) << "the kept copy stays";
  const std::vector<std::string> calls = contents_->Names();
  // Both calls belong to a successful check-in: the content manager lets go of the document and
  // its queue is emptied, so the same files are not sent again next time.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ReleaseDocument"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ClearPendingFiles"), calls.end());
  (void)uploaded;
}

TEST_F(DepositarPagina, RevisionKeepsEveryMarkAndTheDocumentOpen)
{
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  // The answer's record has the document id in field 0 and the new version in field 1. The
  // document goes from version 3 to 4 without being reopened.
  server_.SetAnswer(kCheckIn, SimAnswer::Data({Fields(29, {{0, SimValue::Int(kDocumentId)}, {1, SimValue::Int(4)}})}));

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).at(0).params->items.at(0).number, 1) << "revision";
  ASSERT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid());
  EXPECT_EQ(document_.GetVersion(), 4) << "the answer's version";
  // Only page 45 is in the order, but both items are checked: a revision sends the state to the
  // server and releases nothing, whichever items it covers.
  for (int ei : {9, 10}) {
    EXPECT_TRUE(Marks(ei, true));
    EXPECT_TRUE(Marks(ei, false));
  }
}

TEST_F(DepositarPagina, PartialCheckInReleasesOnlyTheOrdersItemsAndStaysOpen)
{
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  // The side file shares the document's name and differs in extension: p812(00003).vyal.
  const fs::path sideFile = fs::path(DocumentPath()).replace_extension(".vyal");
  std::ofstream(sideFile) << "annotations";

  // Layout release is off and content release on, with page 45 as the only page. EI 9 therefore
  // gives up its content mark alone, and EI 10 on page 46 keeps both.
  KelODepositarPagina order(false, false, false, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> eisRequests = server_.Journal().RequestsForCode(kCheckIn);
  const std::vector<SimValue>& eis = eisRequests.at(0).params->items.at(10).items;
  // An item outside the order still has its row, with both release flags 0. The server thus gets
  // all items of the document, not just those being released.
  ASSERT_EQ(eis.size(), 2u);
  EXPECT_EQ(eis[0].items.at(0).number, 9);
  EXPECT_EQ(eis[0].items.at(2).number, 0) << "layout flag of the order false";
  EXPECT_EQ(eis[0].items.at(3).number, 1);
  EXPECT_EQ(eis[1].items.at(0).number, 10);
  EXPECT_EQ(eis[1].items.at(2).number, 0) << "not in the order's set";
  EXPECT_EQ(eis[1].items.at(3).number, 0);
  ASSERT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid());
  // EI 9 keeps its layout mark and EI 10 both of its marks. As something is still checked out, the
  // order must not close the document.
  EXPECT_TRUE(Marks(9, true));
  EXPECT_FALSE(Marks(9, false));
  EXPECT_TRUE(Marks(10, false));
  EXPECT_FALSE(fs::exists(sideFile)) << "the annotation side file goes on every non-revision check-in";
}

/// A check-in that stops: the order's error, and whether the unlock went out.
struct Stop
{
  const char* name;
  // Without an open document the order has nowhere to look for the page; that stop and an unknown
  // page in an open document both give code 38.
  bool openDocument = true;
  int page = 45;
  int failingCode = 0;     ///< the command the server refuses with 77 "Refused" (0: none)
  bool markedOut = true;   ///< the items are checked out
  int code = 0;
  std::wstring text;
  bool unlocked = false;
  bool contentExportFails = false; ///< the content manager cannot attach an item's content
};

class DepositarPaginaStops : public DepositarPagina, public ::testing::WithParamInterface<Stop>
{
};

TEST_P(DepositarPaginaStops, EndWithTheErrorAndUnlockOnlyWhenLocked)
{
  const Stop& param = GetParam();
  if (param.openDocument)
    OpenCheckedOutDocument();
  // The marks are cleared in the open document only. The order then finds page 45 and its item,
  // but nothing that could be released.
  if (!param.markedOut) {
    for (int ei : {9, 10}) {
      document_.SetEiLayoutCheckout(ei, false, false);
      document_.SetEiContentCheckout(ei, false, false);
    }
  }
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  // Set after the normal synchronisation answer on purpose: in the SyncRefused row both calls
  // concern the same code, and the refusal has to replace the success.
  if (param.failingCode != 0)
    server_.SetAnswer(param.failingCode, SimAnswer::Error(77, L"Refused"));
  contents_->exportEiContentAnswer = !param.contentExportFails;

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(param.page);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), param.code);
  EXPECT_EQ(order.GetErrorText(), param.text);
  const std::vector<SimRequest> unlocks = server_.Journal().RequestsForCode(kUnlockDocument);
  // The count must be exact, one unlock for the document or none. A second one would fail the test
  // as much as a missing one.
  ASSERT_EQ(unlocks.size(), param.unlocked ? 1u : 0u);
  if (param.unlocked) {
    ASSERT_EQ(unlocks[0].params->items.at(0).items.size(), 1u);
    EXPECT_EQ(unlocks[0].params->items.at(0).items[0].number, kDocumentId);
  }
  if (param.openDocument) {
    EXPECT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid()) << "the document stays open";
    // The mark must be what it was before the run: still set where the items were checked out,
    // still clear in the NothingToCheckIn row.
    EXPECT_EQ(Marks(9, true), param.markedOut) << "no mark cleared";
  }
}

// The unlock column follows the synchronisation: rows that stop before or at it expect none, while
// the refused upload, the refused check-in and the failed content come after it and expect one. A
// refused synchronisation or upload keeps the server's 77; a refused check-in becomes 36 with the
// server's text. StylesDownloadRefused stops with code 0, so there it is EI 9's remaining mark
// that shows the order did not finish.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaStops,
    ::testing::Values(Stop{"NoDocument", false, 45, 0, true, 38, L"", false},
                      Stop{"UnknownPage", true, 99, 0, true, 38, L"", false},
                      Stop{"NothingToCheckIn", true, 45, 0, false, 36, L"Nothing to checkin", false},
                      Stop{"StageRequestRefused", true, 45, kGetObjectStageInfo, true, 36, L"", false},
                      Stop{"StylesDownloadRefused", true, 45, kDownloadDocStyles, true, 0, L"", false},
                      Stop{"SyncRefused", true, 45, kSyncDocPages, true, 77, L"Refused", false},
                      Stop{"DocumentUploadRefused", true, 45, kUploadFile, true, 77, L"Refused", true},
                      Stop{"CheckInRefused", true, 45, kCheckIn, true, 36, L"Refused", true},
                      Stop{"ContentNotAttached", true, 45, 0, true, 36, L"Error saving XML.", true, true}),
    RowName<Stop>);

TEST_F(DepositarPagina, UnreachableSyncStopsWithTheCommunicationTextAndNoUnlock)
{
  OpenCheckedOutDocument();
  // An HTTP failure differs from a refusal by the server: there is no server error to pass on, so
  // the order reports its own code 36 and a fixed text. The single request in the journal shows
  // that it is not tried again.
  server_.SetAnswer(kSyncDocPages, SimAnswer::HttpStatus(503));

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 36);
  EXPECT_EQ(order.GetErrorText(), L"Error de comunicacion con el server");
  EXPECT_EQ(server_.Journal().RequestsForCode(kSyncDocPages).size(), 1u);
  EXPECT_TRUE(server_.Journal().RequestsForCode(kUploadFile).empty());
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_TRUE(server_.Journal().RequestsForCode(kUnlockDocument).empty()) << "never locked on the server";
  EXPECT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid());
}

/// A save that cannot write: the document's own folder, or the folder of the kept copies, is a file.
struct SaveFailure
{
  const char* name;
  bool copiesFolder = false; ///< false: the document's folder
  std::vector<int> codes;    ///< the commands sent
  bool unlocked = false;
};

class DepositarPaginaSaveFailures : public DepositarPagina, public ::testing::WithParamInterface<SaveFailure>
{
};

TEST_P(DepositarPaginaSaveFailures, StopWithTheDocumentsIdAndUnlockOnlyWhenLocked)
{
  const SaveFailure& param = GetParam();
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  // Putting a plain file where the folder should be makes the write fail without touching
  // permissions. The parent is created first because the folder of copies may not exist yet.
  const fs::path blocked = param.copiesFolder ? fs::path(Repository().GetCopiasPaginasPath(kDocumentId))
                                              : DocumentPath().parent_path();
  fs::remove_all(blocked);
  fs::create_directories(blocked.parent_path());
  std::ofstream(blocked) << "not a folder";
  // Marks the document as changed, so that the order's save has something to write and runs into
  // the blocked folder.
  document_.GetUIDRef().GetDataBase()->SetModified(hs::kTrue);

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 25);
  EXPECT_EQ(order.GetErrorText(), L"Doc Id: 812");
  // The unlock is taken out of the list and counted on its own, so the table's codes name just the
  // steps before the stop.
  std::vector<int> codes = Codes();
  codes.erase(std::remove(codes.begin(), codes.end(), kUnlockDocument), codes.end());
  EXPECT_EQ(codes, param.codes);
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), param.unlocked ? 1u : 0u);
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_TRUE(Marks(9, true)) << "no mark cleared";
}

// The two rows place the saves in the sequence. Saving the document comes before any request, so
// its failure sends nothing; the copy is made after the synchronisation, so its failure has to
// release the lock.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaSaveFailures,
    ::testing::Values(SaveFailure{"DocumentNotSaved", false, {}, false},
                      SaveFailure{"CopyNotKept", true, {kGetObjectStageInfo, kDownloadDocStyles, kSyncDocPages}, true}),
    RowName<SaveFailure>);

TEST_F(DepositarPagina, SyncPagesSendsThePagesAndAppliesTheServersRows)
{
  // SyncPages is called directly here, without Run, so the test supplies what the earlier steps
  // would have set: the document, the items and the stages.
  OpenCheckedOutDocument(3);
  // The third page has id 47 and gets an item of its own, EI 11 with second id 21. The page itself
  // must point to 21 as well, or the synchronisation could not tell that the item belonged to the
  // moved page.
  document_.SetEiInfo(11, 21, 47, true, true);
  {
    VyZiPageData data(document_.GetPageByIndex(2));
    data.SetEiId(21);
  }
  // Page 1 keeps its id; page 2 gets EI 30 added; EI 10 is removed; page 3 moved (its id becomes 60).
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1, 0, 0, 0},
                                               {2, 46, 2, 1, 30, 40},
                                               {2, 46, 2, 2, 10, 0},
                                               {3, 60, 3, 0, 0, 0}}));
  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.AddEi(9);
  // Page 46 gets a stage but was not added to the order. Its row must therefore go out without
  // one, as the empty field 13 below shows.
  order.SetPageStages({{45, 7}, {46, 8}});
  order.SetEiStages({{9, 4}});
  order.SetDocument(document_);

  ASSERT_TRUE(order.SyncPages()) << order.GetErrorText();

  const std::vector<SimRequest> syncs = server_.Journal().RequestsForCode(kSyncDocPages);
  ASSERT_EQ(syncs.size(), 1u);
  // The request's parameters go by position: 0 is the document id, 1 the number of pages, 2 the
  // page rows, 3 the client type, 4 the item ids and 6 the item stages.
  const std::vector<SimValue>& params = syncs[0].params->items;
  EXPECT_EQ(params.at(0).number, kDocumentId);
  EXPECT_EQ(params.at(1).number, 3);
  const std::vector<SimValue>& pages = params.at(2).items;
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].items.at(0).number, 1);
  EXPECT_EQ(pages[0].items.at(1).number, 45);
  EXPECT_EQ(pages[0].items.at(13).number, 7) << "stage of a page in the set";
  EXPECT_EQ(pages[1].items.at(13).kind, SimValue::Kind::Empty) << "page 46 is not in the set";
  EXPECT_EQ(pages[0].items.at(15).number, 1);
  EXPECT_EQ(params.at(3).number, kClientType);
  ASSERT_EQ(params.at(4).items.size(), 1u);
  EXPECT_EQ(params.at(4).items[0].number, 9);
  ASSERT_EQ(params.at(6).items.size(), 1u);
  EXPECT_EQ(params.at(6).items[0].items.at(0).number, 9);
  EXPECT_EQ(params.at(6).items[0].items.at(1).number, 4);

  EXPECT_TRUE(order.IsLockedOnServer());
  // The order knew EI 9 from AddEi; EI 30 came with the row {2, 46, 2, 1, 30, 40}. The added item
  // thus takes part in the rest of the check-in.
  EXPECT_EQ(order.GetEiIds(), (std::set<int>{9, 30})) << "action 1 adds its EI";
  EXPECT_TRUE(document_.HasEiInfo(30));
  EXPECT_FALSE(document_.HasEiInfo(10)) << "action 2 removes its EI";
  EXPECT_FALSE(document_.HasEiInfo(11)) << "the moved page's former EI is dropped";
  // The server's row for page number 3 names id 60 where the document had 47. The document takes
  // the server's id, and because that row has no item, EI 11 goes with the old page.
  EXPECT_EQ(KelPage(document_.GetPageByIndex(2)).GetPageId(), 60);
  EXPECT_EQ(VyZiPageData(document_.GetPageByIndex(2)).GetPageIndex(), 2) << "page number 3 minus one, as check-out writes it";
}

TEST_F(DepositarPagina, SaveCopyNumbersTheCopiesAndNeverOverwrites)
{
  OpenCheckedOutDocument();
  const fs::path folder = Repository().GetCopiasPaginasPath(kDocumentId);
  fs::create_directories(folder);
  // The number 1 is already taken, so the two calls must move on to 2 and then 3, leaving this
  // file's text as it is.
  std::ofstream(folder / "p812(00003)-1.indd") << "older copy";

  KelODepositarPagina order(false, false, true, true);
  order.SetDocument(document_);
  ASSERT_TRUE(order.SaveCopy());
  ASSERT_TRUE(order.SaveCopy());

  EXPECT_EQ(ReadBytes(folder / "p812(00003)-1.indd"), "older copy");
  EXPECT_EQ(ReadBytes(folder / "p812(00003)-2.indd"), ReadBytes(DocumentPath()));
  EXPECT_TRUE(fs::exists(folder / "p812(00003)-3.indd"));
  // Making a copy must not turn the open document into that copy: its path is still the
  // checked-out file, and later saves go there.
  EXPECT_EQ(fs::path(order.GetDocumentFilePath()), DocumentPath());
}

TEST_F(DepositarPagina, PagesOfOtherDocumentsAreLeftOutOfASuccessfulCheckIn)
{
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  // Pages 700 and 701 belong to no open document. They are dropped without an error because page
  // 45 was found; compare the UnknownPage row, where no page is found and the order stops with 38.
  order.AddPage(700);
  order.AddPage(701);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).size(), 1u) << "the found document is checked in";
  const std::vector<SimRequest> stageRowsRequests = server_.Journal().RequestsForCode(kGetObjectStageInfo);
  const std::vector<SimValue>& stageRows = stageRowsRequests.at(0).params->items.at(0).items;
  EXPECT_EQ(stageRows.at(0).items.at(0).number, 45);
  // The second row already has type 6, an item, so exactly one page row was sent.
  EXPECT_EQ(stageRows.at(1).items.at(1).number, 6) << "no row for the other documents' pages";
}

TEST_F(DepositarPagina, RequestHandsEachPageOnceWithItsFlags)
{
  soap* context = soap_new();
  mkel__DepositarPagina_Request* request = soap_new_mkel__DepositarPagina_Request(context);
  request->m_IDPag = 7;
  request->m_Revision = true;
  request->m_CheckoutLayout = false;
  request->m_CheckoutContent = true;
  // Page 7 is named twice, once as m_IDPag and once in the list. The order keeps its pages in a
  // set, so {7, 3} together with 7 gives {3, 7}.
  int pages[] = {7, 3};
  request->__sizePaginas = 2;
  request->m_Paginas = pages;
  const auto order = KelDepositarPaginaHandler::BuildOrder(*request);
  // The page array is on the test's stack, so the request lets go of it before the soap context
  // cleans up. The expectations that follow read the order after the context is gone, so it must
  // have copied the ids.
  request->__sizePaginas = 0;
  request->m_Paginas = nullptr;
  soap_destroy(context);
  soap_end(context);
  soap_free(context);

  EXPECT_EQ(order->GetKind(), KelOrden::kDepositarPagina);
  EXPECT_TRUE(order->IsNotifyOnDone());
  EXPECT_EQ(order->GetPageIds(), (std::set<int>{3, 7}));

  mkel__DepositarPagina_Request none;
  // An id of -1 stands for no page: together with an empty list it leaves the order without pages
  // instead of with a page -1.
  none.m_IDPag = -1;
  none.__sizePaginas = 0;
  none.m_Paginas = nullptr;
  EXPECT_TRUE(KelDepositarPaginaHandler::BuildOrder(none)->GetPageIds().empty());
}

/// The problem report on a document whose page 45 shows overset text.
struct Report
{
  const char* name;
  bool checkedPage = true;       ///< the stage row asks for the checks on page 45
  // Decides how the report ends. With the privilege it is a question and the answer counts;
  // without it, it is a statement and the check-in stops whatever is pressed.
  bool mayCheckInAnyway = false; ///< privilege 1122
  // 1 is yes and 2 is no. The value is scripted just for rows that expect a message.
  int answer = 0;                ///< the user's answer to the question
  std::vector<std::string> messages;
  bool checksIn = true;     ///< false: the order stops, without an error code
  bool staleImage = false;  ///< page 45 shows an image whose file is gone
  bool missingFont = false; ///< the document uses a missing font
};

class DepositarPaginaReport : public DepositarPagina, public ::testing::WithParamInterface<Report>
{
};

TEST_P(DepositarPaginaReport, StopsOrGoesOnAsTheUserMay)
{
  const Report& param = GetParam();
  OpenCheckedOutDocument(2, true);
  if (param.staleImage || param.missingFont) {
    // A builder on the open document adds the faults to the very document that the order will
    // check, not to a second one made from the file.
    hs::DocBuilder builder(document_.GetUIDRef());
    if (param.missingFont)
      builder.AddFont("Lost Sans", true);
    if (param.staleImage) {
      // The picture must exist while it is placed, or there would be no link. Deleting the file
      // afterwards is what turns the link into a missing one.
      const fs::path picture = home_.Path() / "stale.png";
      std::ofstream(picture, std::ios::binary) << kel_png_answer::PngBytes();
      ASSERT_NE(builder.AddPlacedFile(builder.AddFrame(builder.GetSpreads().front(), {10, 40, 60, 90}),
                                      hs::IDFile(picture)),
                hs::kInvalidUID);
      fs::remove(picture);
    }
    ASSERT_TRUE(document_.Save());
  }
  server_.SetAnswer(kGetObjectStageInfo, StageAnswer(param.checkedPage, false));
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  if (param.mayCheckInAnyway)
    privileges_->granted.insert(1122);
  if (!param.messages.empty())
    modal_.Answer(param.answer);

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(AlertMessages(), param.messages);
  // A stop at the report has no error code, because the user has already been told by the message.
  // Whether the order went on shows in the number of check-in requests.
  EXPECT_EQ(order.GetErrorCode(), 0) << order.GetErrorText();
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).size(), param.checksIn ? 1u : 0u);
  // The report comes before the synchronisation, so a stop there has no lock to release, and a
  // check-in that goes through needs no unlock either.
  EXPECT_TRUE(server_.Journal().RequestsForCode(kUnlockDocument).empty());
}

TEST_F(DepositarPagina, SkipChecksMakesNoReportAndNoPdf)
{
  // Everything that would lead to a report and a PDF is in place: the setting, the overset text,
  // the stage flag and a preset for page 45. An empty message list and an empty PDF list can then
  // be due to SetSkipChecks alone.
  login_->checkinSetting = true;
  OpenCheckedOutDocument(2, true);
  server_.SetAnswer(kGetObjectStageInfo, StageAnswer(true, false));
  server_.SetAnswer(kSyncDocPages,
                    SyncAnswer({{1, 45, 1}, {2, 46, 2}}, false, {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}}));
  // A preset row holds id, name, version and the preset's text in Base64, which is made up of
  // key=value lines.
  server_.SetAnswer(kGetPresets, SimAnswer::Data({SimValue::Array({SimValue::Array(
                                     {SimValue::Int(3), SimValue::String(L"Prensa"), SimValue::Int(1),
                                      SimValue::Base64("Name=x\nDescription=d\n")})})}));

  KelODepositarPagina order(false, true, true, true);
  order.SetSkipChecks(true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_TRUE(modal_.Requests().empty()) << "no problem report";
  EXPECT_TRUE(order.GetMadePdfs().empty());
  EXPECT_EQ(server_.Journal().RequestsForCode(kUploadFile).size(), 1u) << "the document only";
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).size(), 1u);
}

TEST_F(DepositarPagina, BinariesWithoutAValidClosingStageAreReported)
{
  constexpr int kVerifyBinaries = 298;
  OpenCheckedOutDocument();
  hs::DocBuilder builder(document_.GetUIDRef());
  const hs::UID frame = builder.AddItem(hs::kFrameItemBoss, builder.GetSpreadLayer(builder.GetSpreads().front()),
                                        {10, 10, 60, 60});
  // The frame lies on page 45's spread and carries binary 77 and the second id 19, that is EI 9.
  // This ties the image to an item in the order, so its binary is sent for verification.
  KelPageItem image(hs::UIDRef(builder.GetDataBase(), frame));
  image.SetBinaryId(77);
  image.SetEiId(19);
  ASSERT_TRUE(document_.Save());
  server_.SetAnswer(kGetObjectStageInfo, StageAnswer(true, false));
  server_.SetAnswer(kVerifyBinaries, SimAnswer::Data({SimValue::Bool(false)}));
  // The privilege was not granted, so the box is a statement; the scripted answer just dismisses
  // it, and the yes it would mean in a question does not let the check-in through.
  modal_.Answer(1);

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  const std::vector<SimRequest> verify = server_.Journal().RequestsForCode(kVerifyBinaries);
  ASSERT_EQ(verify.size(), 1u);
  ASSERT_EQ(verify[0].params->items.at(0).items.size(), 1u);
  EXPECT_EQ(verify[0].params->items.at(0).items[0].number, 77);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"There are some problems:\n- There are binaries that do not have "
                                                      "a valid closing stage.\nYou can not check in."});
  EXPECT_EQ(order.GetErrorCode(), 0) << "refused for lack of the privilege, without an error code";
  EXPECT_TRUE(server_.Journal().RequestsForCode(kSyncDocPages).empty());
}

// The part that all overset rows share. The table appends the closing line, which depends on the
// privilege.
const char* const kOversetReport = "There are some problems:\n- There are overflow texts.\n";

// The EveryProblemListedInItsOrder row fixes the order of the lines: images, fonts, overset text,
// each listed once in a single box. The last row has the same three problems but no stage flag for
// the page, and then none of them is mentioned.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaReport,
    ::testing::Values(
        Report{"NoCheckedPageNoReport", false, false, 0, {}},
        Report{"WithoutThePrivilegeRefused", true, false, 1,
               {std::string(kOversetReport) + "You can not check in."}, false},
        Report{"PrivilegeAndYesGoesOn", true, true, 1,
               {std::string(kOversetReport) + "Do you want to check in anyway?"}},
        Report{"PrivilegeAndNoCancels", true, true, 2,
               {std::string(kOversetReport) + "Do you want to check in anyway?"}, false},
        Report{"EveryProblemListedInItsOrder", true, false, 1,
               {"There are some problems:\n- There are images links to sources that are not updated or missing.\n"
                "- There are missing fonts.\n- There are overflow texts.\nYou can not check in."},
               false, true, true},
        Report{"NoCheckedPageIgnoresEveryProblem", false, false, 0, {}, true, true, true}),
    RowName<Report>);

/// The styles check against the server's reference: the document has the paragraph styles "Body"
/// and "Old".
struct Styles
{
  const char* name;
  // Without a reference row there is nothing to compare with, so the check is skipped even when
  // the stage is strict.
  bool served = true;            ///< the server has a reference row
  std::vector<std::string> reference;
  bool unreadable = false;
  bool strict = false;
  int answer = 0;                ///< the user's answer to the question (0: none asked)
  // One row gives the reference the page file's own name, so that storing and removing the
  // reference is shown not to touch the page file.
  std::wstring referenceName = L"styles.indd";
  std::vector<std::string> messages;
  bool checksIn = true;  ///< false: the order stops, without an error code
};

class DepositarPaginaStyles : public DepositarPagina, public ::testing::WithParamInterface<Styles>
{
};

TEST_P(DepositarPaginaStyles, ChecksTheReferenceWhereItWasDownloaded)
{
  const Styles& param = GetParam();
  OpenCheckedOutDocument(2, false, {"Body", "Old"});
  const std::string pageBytes = ReadBytes(DocumentPath());
  // The first flag is off, which silences the problem report; a box in these cases can come from
  // the styles check alone.
  server_.SetAnswer(kGetObjectStageInfo, StageAnswer(false, param.strict));
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  if (param.served)
    ServeStyles(param.referenceName, param.reference, param.unreadable);
  if (!param.messages.empty())
    modal_.Answer(param.answer);

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(AlertMessages(), param.messages);
  EXPECT_EQ(order.GetErrorCode(), 0) << order.GetErrorText();
  // The synchronisation is the next request after the styles check, so its presence shows whether
  // the order went past the check.
  EXPECT_EQ(server_.Journal().RequestsForCode(kSyncDocPages).size(), param.checksIn ? 1u : 0u);
  if (!param.messages.empty() && !param.unreadable) {
    ASSERT_EQ(modal_.Requests().size(), 1u);
    // The document has Body and Old and the reference has just Body, so Old is the obsolete one.
    // The names are shown in the box's text block and are not part of the message.
    EXPECT_EQ(modal_.Requests()[0].textBlock.value_or("").toStdString(), "Obsolete paragraph styles:\n    Old\n");
  }
  EXPECT_TRUE(fs::exists(DocumentPath())) << "the page file stays";
  ASSERT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid()) << "the document stays open";
  // References are kept in a folder of their own per document, StylesCheck/812, away from the page
  // file's folder. That is why a reference named like the page file can be removed while the page
  // file stays.
  const fs::path stylesFolder = fs::path(Repository().GetTempPath()) / "StylesCheck" / "812";
  EXPECT_FALSE(fs::exists(stylesFolder / param.referenceName)) << "the reference is removed after the check";
}

// Both texts end with a blank line because the list of styles follows in the text block. The
// strict text states a refusal; the other one asks, and its answer decides.
const char* const kStrictMessage = "You can not checkin this document because it contains incorrect document styles.\n"
                                   "You must correct this problem to checkin this document.\nHere are the list of "
                                   "obsolete styles and modified styles.\n\n";
const char* const kQuestion = "This document contains incorrect document styles.\nDo you want to checkin this document?"
                              "\nHere are the list of obsolete styles and modified styles.\n\n";

// An unreadable reference is treated by strictness: with the strict flag it stops the check-in
// with its own message, without the flag the order goes on and shows no box at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaStyles,
    ::testing::Values(
        Styles{"NoReferenceSkipsTheCheck", false, {}, false, true, 0, L"styles.indd", {}},
        Styles{"CleanReference", true, {"Body", "Old"}, false, true, 0, L"styles.indd", {}},
        Styles{"StrictRefuses", true, {"Body"}, false, true, 1, L"styles.indd", {kStrictMessage}, false},
        Styles{"QuestionYesGoesOn", true, {"Body"}, false, false, 1, L"styles.indd", {kQuestion}},
        Styles{"QuestionNoCancels", true, {"Body"}, false, false, 2, L"styles.indd", {kQuestion}, false},
        Styles{"ReferenceNamedLikeThePageFile", true, {"Body", "Old"}, false, true, 0, L"p812(00003).indd", {}},
        Styles{"UnreadableStrictRefuses", true, {}, true, true, 1, L"styles.indd",
               {"The reference styles document could not be read."}, false},
        Styles{"UnreadableGoesOn", true, {}, true, false, 0, L"styles.indd", {}}),
    RowName<Styles>);

/// The page PDFs of a check-in: the server names presets for pages 45 and 46 of the page set {45}.
struct Pdfs
{
  const char* name;
  std::map<int, PagePresets> presets;
  // 0 makes no low-resolution copy. With a value such as 150, a second file with LR in its name is
  // made and described besides the main PDF.
  int optimizer = 0;
  bool allPages = false;
  /// Per PDF row of SCCheckIn parameter 12: (page id, kind, preset id, file name).
  std::vector<std::tuple<int, int, int, std::wstring>> rows;
  int code = 0;
  std::wstring text;
};

class DepositarPaginaPdfs : public DepositarPagina, public ::testing::WithParamInterface<Pdfs>
{
};

// Returns what the command prints. If it cannot be started the result is empty, and the exit
// status is not looked at, so the callers judge by the text. Add 2>&1 to the command to have its
// error output in the text as well.
std::string RunTool(const std::string& command)
{
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof(buffer), pipe))
      output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

TEST_P(DepositarPaginaPdfs, ExportsUploadsAndDescribesEachPdf)
{
  const Pdfs& param = GetParam();
  // This setting switches the page PDFs on; with it off, the order requests no presets and makes
  // no PDF.
  login_->checkinSetting = true;
  login_->pdfOptimizerSetting = param.optimizer;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}, param.allPages, param.presets));
  // Answers by the id asked for, 3 as Prensa and 7 as Web, so that a page with a main and an
  // additional preset gets two different ones. The name returned here is what is later looked for
  // in the PDF.
  server_.SetScript(kGetPresets, [](const SimRequest& request) {
    const int id = static_cast<int>(request.params->items.at(0).number);
    const std::wstring name = id == 3 ? L"Prensa" : id == 7 ? L"Web" : L"Other";
    return SimAnswer::Data({SimValue::Array({SimValue::Array(
        {SimValue::Int(id), SimValue::String(name), SimValue::Int(1),
         SimValue::Base64("Name=x\nDescription=From the server\nCompatibility=1.4\n")})})});
  });

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), param.code) << order.GetErrorText();
  EXPECT_EQ(order.GetErrorText(), param.text);
  const std::vector<SimRequest> checkIns = server_.Journal().RequestsForCode(kCheckIn);
  // Holds for all rows, including the one that ends with code 2: a warning about a preset does not
  // keep the document from being checked in.
  ASSERT_EQ(checkIns.size(), 1u);
  const std::vector<SimValue>& previews = checkIns[0].params->items.at(12).items;
  std::vector<std::tuple<int, int, int, std::wstring>> rows;
  for (const SimValue& row : previews) {
    rows.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(5).number),
                      static_cast<int>(row.items.at(6).number), row.items.at(7).text);
    EXPECT_EQ(row.items.at(1).number, kDocumentId);
    // Sizes are sent in hundredths of a point, so a page 612 pt wide is sent as 61200.
    EXPECT_GT(row.items.at(3).number, 0) << "width x 100";
  }
  EXPECT_EQ(rows, param.rows);

  // Every described PDF went up after the document, a readable PDF with its preset in the Subject.
  const std::vector<SimRequest> uploads = server_.Journal().RequestsForCode(kUploadFile);
  // The document goes up first and the PDFs follow in the order of their rows, so row i belongs to
  // upload i + 1.
  ASSERT_EQ(uploads.size(), 1 + param.rows.size());
  for (std::size_t i = 0; i < param.rows.size(); ++i) {
    const SimRequest& upload = uploads[i + 1];
    EXPECT_EQ(upload.params->items.at(0).attachmentType, "PrevioPDF");
    EXPECT_EQ(upload.params->items.at(0).text, std::get<3>(param.rows[i]));
    ASSERT_EQ(upload.attachments.size(), 1u);
    const fs::path written = home_.Path() / ("uploaded-" + std::to_string(i) + ".pdf");
    std::ofstream(written, std::ios::binary) << upload.attachments[0].bytes;
    const std::string info = RunTool("mutool info '" + written.string() + "' 2>&1");
    EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
    // The optimised copies (kind 3) are left out of this check, as is the row with a warning,
    // where page 45 was exported with a preset other than the one its row names.
    if (std::get<1>(param.rows[i]) != 3 && param.code == 0) {
      const std::string preset = std::get<2>(param.rows[i]) == 3 ? "Prensa" : "Web";
      EXPECT_NE(info.find(preset), std::string::npos) << info;
    }
  }
  EXPECT_TRUE(order.GetMadePdfs().size() >= param.rows.size());
}

// The file names show the kind: _45 is the main PDF, _45OP_(P7) the additional one for preset 7
// and _45LR the low-resolution copy. The order holds page 45 alone, so page 46 gets a PDF only
// with the all-pages flag, and not even then if it is limited to its own item, because EI 10 is
// not being checked in.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaPdfs,
    ::testing::Values(
        Pdfs{"MainAndAdditional",
             {{45, PagePresets{{3, L"Prensa"}, {{7, L"Web"}}, false, L"page text"}}},
             0,
             false,
             {{45, 1, 3, L"p812(00003)_45.pdf"}, {45, 2, 7, L"p812(00003)_45OP_(P7).pdf"}}},
        Pdfs{"OptimisedCopy",
             {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}},
             150,
             false,
             {{45, 1, 3, L"p812(00003)_45.pdf"}, {45, 3, 3, L"p812(00003)_45LR.pdf"}}},
        Pdfs{"NoMainPresetStillMakesTheAdditional",
             {{45, PagePresets{{0, L""}, {{7, L"Web"}}, false, L""}}},
             0,
             false,
             {{45, 2, 7, L"p812(00003)_45OP_(P7).pdf"}}},
        Pdfs{"OnlyThePageSetUnlessAllPages",
             {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}, {46, PagePresets{{7, L"Web"}, {}, false, L""}}},
             0,
             false,
             {{45, 1, 3, L"p812(00003)_45.pdf"}}},
        Pdfs{"AllPages",
             {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}, {46, PagePresets{{7, L"Web"}, {}, false, L""}}},
             0,
             true,
             {{45, 1, 3, L"p812(00003)_45.pdf"}, {46, 1, 7, L"p812(00003)_46.pdf"}}},
        // Page 46's preset is the only one in the host, so it is the default.
        Pdfs{"NamelessPresetWarnsOnceAndUsesTheDefault",
             {{45, PagePresets{{3, L""}, {}, false, L""}}, {46, PagePresets{{7, L"Web"}, {}, false, L""}}},
             0,
             true,
             {{45, 1, 3, L"p812(00003)_45.pdf"}, {46, 1, 7, L"p812(00003)_46.pdf"}},
             2,
             L"There was no preset for some of the page. We have generated the PDF with some local preset."},
        Pdfs{"OwnEiOnlySkipsAPageWhoseItemIsNotCheckedIn",
             {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}, {46, PagePresets{{7, L"Web"}, {}, true, L""}}},
             0,
             true,
             {{45, 1, 3, L"p812(00003)_45.pdf"}}}),
    RowName<Pdfs>);

TEST_F(DepositarPagina, FailingOptimiserDescribesNoLowResolutionCopyAndTheCheckInGoesOn)
{
  login_->checkinSetting = true;
  login_->pdfOptimizerSetting = 150;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}}, false, {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}}));
  server_.SetAnswer(kGetPresets, SimAnswer::Data({SimValue::Array({SimValue::Array(
                                     {SimValue::Int(3), SimValue::String(L"Prensa"), SimValue::Int(1),
                                      SimValue::Base64("Name=x\nDescription=d\n")})})}));
  // A folder that is not empty holds the low-resolution copy's name: the optimiser cannot save it.
  const fs::path taken = fs::path(Repository().GetPDFPath()) / "p812(00003)_45LR.pdf";
  fs::create_directories(taken);
  std::ofstream(taken / "keep.txt") << "kept";

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> checkIns = server_.Journal().RequestsForCode(kCheckIn);
  ASSERT_EQ(checkIns.size(), 1u);
  const std::vector<SimValue>& previews = checkIns[0].params->items.at(12).items;
  // A failed copy must vanish from all three places: the rows of the check-in, the uploads and the
  // list of made PDFs. A row without its upload would describe a file that the server never
  // received.
  ASSERT_EQ(previews.size(), 1u) << "only the main PDF is described";
  EXPECT_EQ(previews[0].items.at(5).number, 1);
  EXPECT_EQ(previews[0].items.at(7).text, L"p812(00003)_45.pdf");
  const std::vector<SimRequest> uploads = server_.Journal().RequestsForCode(kUploadFile);
  ASSERT_EQ(uploads.size(), 2u) << "the document and the main PDF";
  EXPECT_EQ(uploads[1].params->items.at(0).text, L"p812(00003)_45.pdf");
  for (const std::wstring& made : order.GetMadePdfs())
    EXPECT_NE(fs::path(made).filename(), taken.filename()) << "the failed copy is not listed";
  EXPECT_TRUE(server_.Journal().RequestsForCode(kUnlockDocument).empty());
  EXPECT_TRUE(fs::is_directory(taken)) << "nothing of the user's is removed";
}

TEST_F(DepositarPagina, FailedPdfUploadStopsWithTheServersErrorAndUnlocks)
{
  login_->checkinSetting = true;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages,
                    SyncAnswer({{1, 45, 1}}, false, {{45, PagePresets{{3, L"Prensa"}, {{7, L"Web"}}, false, L""}}}));
  server_.SetScript(kGetPresets, [](const SimRequest& request) {
    const int id = static_cast<int>(request.params->items.at(0).number);
    return SimAnswer::Data({SimValue::Array({SimValue::Array({SimValue::Int(id), SimValue::String(id == 3 ? L"Prensa" : L"Web"),
                                                              SimValue::Int(1), SimValue::Base64("Name=x\nDescription=d\n")})})});
  });
  // The refusal goes by attachment type, so the document passes as "PaginaInDesign" and the first
  // "PrevioPDF" is refused with 61.
  server_.SetScript(kUploadFile, [](const SimRequest& request) {
    if (request.params->items.at(0).attachmentType == "PrevioPDF")
      return SimAnswer::Error(61, L"Disk full");
    return SimAnswer::Data({});
  });

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 61);
  EXPECT_EQ(order.GetErrorText(), L"Disk full");
  EXPECT_EQ(server_.Journal().RequestsForCode(kUploadFile).size(), 2u) << "the document, then the first PDF only";
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), 1u);
  // Both PDFs were already made when the first upload failed. Exporting all of them comes before
  // sending any, and the stop leaves the list as it was.
  ASSERT_EQ(order.GetMadePdfs().size(), 2u);
}

/// The host refuses every PDF export: the first page PDF asked for stops the check-in.
struct ExportFailure
{
  const char* name;
  PagePresets presets;
  std::wstring text;
};

class DepositarPaginaExportFailures : public DepositarPagina, public ::testing::WithParamInterface<ExportFailure>
{
};

TEST_P(DepositarPaginaExportFailures, StopWithThePageAndPresetAndUnlock)
{
  const ExportFailure& param = GetParam();
  login_->checkinSetting = true;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}, false, {{45, param.presets}}));
  server_.SetScript(kGetPresets, [](const SimRequest& request) {
    const int id = static_cast<int>(request.params->items.at(0).number);
    return SimAnswer::Data({SimValue::Array({SimValue::Array(
        {SimValue::Int(id), SimValue::String(id == 3 ? L"Prensa" : L"Web"), SimValue::Int(1),
         SimValue::Base64("Name=x\nDescription=d\n")})})});
  });
  // The fault hits the host's export command itself, after the presets were fetched, so the stop
  // comes from the export and not from the preset.
  host_->GetFaults().FailCommandClass(hs::kPDFExportCmdBoss);

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 20);
  EXPECT_EQ(order.GetErrorText(), param.text);
  // Not even the document was sent. The PDFs are exported before the first upload, so a page that
  // cannot be exported costs no transfer, but the lock from the synchronisation must still be
  // released.
  EXPECT_EQ(server_.Journal().RequestsForCode(kUploadFile).size(), 0u);
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), 1u);
  const fs::path pdfs = Repository().GetPDFPath();
  EXPECT_TRUE(!fs::exists(pdfs) || fs::is_empty(pdfs)) << "no PDF left behind";
}

// In the second row the main preset has id 0, so the additional one is the first export tried. The
// error text names the preset that was being used, Prensa or Web, with the page's number and id.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositarPaginaExportFailures,
    ::testing::Values(
        ExportFailure{"MainPreset", PagePresets{{3, L"Prensa"}, {}, false, L"Portada"},
                      L"Error generando preview de pagina. pagina 1, id=45 Preset: Prensa"},
        ExportFailure{"AdditionalPreset", PagePresets{{}, {{7, L"Web"}}, false, L"Portada"},
                      L"Error generando preview de pagina. pagina 1, id=45 Preset: Web"}),
    RowName<ExportFailure>);

TEST_F(DepositarPagina, PresetInstallFailureStopsWithTheSynchronisersTextAndUnlocks)
{
  login_->checkinSetting = true;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages,
                    SyncAnswer({{1, 45, 1}}, false, {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}}));
  // The refusal hits the fetching of the preset. The order does not pass on the server's 42 but
  // stops with 20, the same code as for a failed export.
  server_.SetAnswer(kGetPresets, SimAnswer::Error(42, L"unknown preset"));

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 20);
  EXPECT_FALSE(order.GetErrorText().empty());
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), 1u);
}

/// Content files queued by the content manager: (type, id, path, state, written in Temp).
struct Pending
{
  // Field by field in the tables: {1, 10, L"missing.xml", 1, false} is type 1 for item 10 in state
  // 1, queued without a file on disk.
  int type;
  int id;
  std::wstring path;
  int state;
  bool exists;
};

class DepositarPaginaContents : public DepositarPagina
{
 protected:
  // The content manager's answer holds bare pointers, and owned_ keeps the objects alive behind
  // them. They must last until the order has run, which is why they are members and not locals of
  // the test.
  void Queue(const std::vector<Pending>& files)
  {
    const fs::path temp = Repository().GetTempPath();
    fs::create_directories(temp);
    for (const Pending& file : files) {
      auto content = std::make_unique<KelXMLContentFile>(file.type, file.id, file.path);
      content->SetState(file.state);
      if (file.exists)
        std::ofstream(temp / file.path) << "<content/>";
      contents_->getPendingFilesAnswer.push_back(content.get());
      owned_.push_back(std::move(content));
    }
  }
  std::vector<std::wstring> UploadedNames()
  {
    std::vector<std::wstring> names;
    for (const SimRequest& upload : server_.Journal().RequestsForCode(kUploadFile))
      names.push_back(upload.params->items.at(0).text);
    return names;
  }
  std::vector<std::unique_ptr<KelXMLContentFile>> owned_;
};

TEST_F(DepositarPaginaContents, UploadsWhatOpensAndListsEveryContentFileOfStatesOneAndTwo)
{
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}));
  // One file for each case: a.xml is in state 1 and exists, so it is uploaded and listed;
  // missing.xml is listed with an empty field 3 and not uploaded; c.xml in state 2 is listed but
  // not sent, although it exists; d.xml in state 3 is neither sent nor listed.
  Queue({{1, 9, L"a.xml", 1, true}, {1, 10, L"missing.xml", 1, false}, {2, 9, L"c.xml", 2, true},
         {1, 9, L"d.xml", 3, true}});

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(UploadedNames(), (std::vector<std::wstring>{L"p812(00003).indd", L"a.xml"}));
  EXPECT_EQ(server_.Journal().RequestsForCode(kUploadFile).at(1).params->items.at(0).attachmentType,
            "AdjuntoContenido");
  const std::vector<SimRequest> rowsRequests = server_.Journal().RequestsForCode(kCheckIn);
  // A row consists of type, item id, file name and a flag that is set for c.xml and empty for the
  // missing file.
  const std::vector<SimValue>& rows = rowsRequests.at(0).params->items.at(16).items;
  ASSERT_EQ(rows.size(), 3u) << "a, the missing file and c; the other state not";
  EXPECT_EQ(rows[0].items.at(2).text, L"a.xml");
  EXPECT_EQ(rows[1].items.at(2).text, L"missing.xml");
  EXPECT_EQ(rows[1].items.at(3).kind, SimValue::Kind::Empty);
  EXPECT_EQ(rows[2].items.at(0).number, 2);
  EXPECT_EQ(rows[2].items.at(1).number, 9);
  EXPECT_EQ(rows[2].items.at(3).number, 1);
  const std::vector<std::string> calls = contents_->Names();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ClearPendingFiles"), calls.end());
}

TEST_F(DepositarPaginaContents, FailedContentUploadStillSendsTheOthersThenStopsAndUnlocks)
{
  login_->checkinSetting = true;
  OpenCheckedOutDocument();
  server_.SetAnswer(kSyncDocPages,
                    SyncAnswer({{1, 45, 1}}, false, {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}}));
  server_.SetAnswer(kGetPresets, SimAnswer::Data({SimValue::Array({SimValue::Array(
                                     {SimValue::Int(3), SimValue::String(L"Prensa"), SimValue::Int(1),
                                      SimValue::Base64("Name=x\nDescription=d\n")})})}));
  // Refuses a.xml by name and accepts the rest, so b.xml shows whether the loop goes on after a
  // failure.
  server_.SetScript(kUploadFile, [](const SimRequest& request) {
    if (request.params->items.at(0).text == L"a.xml")
      return SimAnswer::Error(61, L"Disk full");
    return SimAnswer::Data({});
  });
  Queue({{1, 9, L"a.xml", 1, true}, {1, 10, L"b.xml", 1, true}});

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 61);
  EXPECT_EQ(order.GetErrorText(), L"Disk full");
  EXPECT_TRUE(order.IsErrorShown());
  // The contents come after the document and before the PDFs. The failed one does not end the loop
  // over the contents, but the order stops once that loop is done, so the PDF made for page 45 is
  // never sent.
  EXPECT_EQ(UploadedNames(), (std::vector<std::wstring>{L"p812(00003).indd", L"a.xml", L"b.xml"})) << "no PDF";
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), 1u);
  const std::vector<std::string> calls = contents_->Names();
  // Clearing the queue is kept for a check-in that succeeded. After this stop the files are still
  // there for another attempt.
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "ClearPendingFiles"), calls.end()) << "the files stay queued";
  EXPECT_TRUE(Marks(9, true));
}

TEST_F(DepositarPagina, StrayFramesOnPagesOfItemsNotCheckedOutAreDeleted)
{
  OpenCheckedOutDocument();
  // Page 45 belongs to EI 9, page 46 to EI 10; only EI 10 stays checked out.
  for (int index : {0, 1}) {
    // The pages name their items by the second id, 19 for EI 9 and 20 for EI 10. The fixture
    // leaves this link out, and without it CheckFrames could not tell whose page the frame lies
    // on.
    VyZiPageData data(document_.GetPageByIndex(index));
    data.SetEiId(index == 0 ? 19 : 20);
  }
  document_.SetEiLayoutCheckout(9, true, false);
  hs::DocBuilder builder(document_.GetUIDRef());
  // The new frame is on the first spread, page 45, and gets no item or binary id, so nothing ties
  // it to an editorial item.
  const hs::UID stray = builder.AddItem(hs::kFrameItemBoss, builder.GetSpreadLayer(builder.GetSpreads().front()),
                                        {10, 10, 60, 60});
  KelODepositarPagina order(false, false, true, true);
  order.SetDocument(document_);

  ASSERT_TRUE(order.CheckFrames());

  bool deleted = false;
  // 0xF02 is 3842 in decimal, so the entry is found whichever way the journal writes the command's
  // id.
  for (const hs::JournalEntry& entry : host_.GetJournal().Entries())
    deleted = deleted || entry.text.find("F02") != std::string::npos || entry.text.find("3842") != std::string::npos;
  EXPECT_TRUE(deleted) << "the delete command ran";
  std::vector<KelPageItem> items;
  // The journal shows that a delete was issued; reading the page items again shows that it took
  // this frame.
  document_.GetPageItems(items, true, false, false, false);
  for (const KelPageItem& item : items)
    EXPECT_NE(item.GetUIDRef().GetUID(), stray);
}

TEST_F(DepositarPagina, RelatedEditorDocumentAndImageRelationsAreDescribed)
{
  // The editor document is XML: the parser is set up as the plug-in's load step does.
  struct XmlParser
  {
    XmlParser() { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize(); }
    ~XmlParser() { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Terminate(); }
  } parser;
  OpenCheckedOutDocument();
  hs::DocBuilder builder(document_.GetUIDRef());
  const hs::UID frame = builder.AddItem(hs::kFrameItemBoss, builder.GetSpreadLayer(builder.GetSpreads().front()),
                                        {10, 10, 60, 60});
  KelPageItem image(hs::UIDRef(builder.GetDataBase(), frame));
  // Binary 77 in a frame with the second id 19. From this the order derives two relations: {9, 77,
  // 1} for the item and {45, 77, 0} for the page, the third number telling the two kinds apart.
  image.SetBinaryId(77);
  image.SetEiId(19);
  ASSERT_TRUE(document_.Save());
  SimAnswer sync = SyncAnswer({{1, 45, 1}, {2, 46, 2}});
  // Slot 3 of the synchronisation's answer names the related editor document. With 0 there,
  // parameter 17 stays empty; with 600 the order has to generate the document and attach it.
  sync.data->at(3) = SimValue::Int(600);
  server_.SetAnswer(kSyncDocPages, sync);

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> checkIns = server_.Journal().RequestsForCode(kCheckIn);
  ASSERT_EQ(checkIns.size(), 1u);
  const std::vector<SimValue>& params = checkIns[0].params->items;
  EXPECT_EQ(params.at(17).kind, SimValue::Kind::File) << "the generated editor document";
  EXPECT_EQ(params.at(17).attachmentType, "EIEditorDoc");
  std::vector<std::vector<long long>> relations;
  for (const SimValue& row : params.at(18).items)
    relations.push_back({row.items.at(0).number, row.items.at(1).number, row.items.at(2).number});
  EXPECT_EQ(relations, (std::vector<std::vector<long long>>{{9, 77, 1}, {45, 77, 0}}));
}

/// Executes the request on a connection thread while the idle task runs its order; the answer.
mkel__Command_Response* SendThroughIdleTask(mkel__Command_Request& request)
{
  // The task gets the real clock and an empty callback. It works on the same order manager that
  // the request handler puts its order into, which is how the two threads meet.
  VyIdleTask task{nullptr, KelOrdenManager::GetInstance(), [] { return std::chrono::steady_clock::now(); }, [] {}};
  mkel__Command_Response* answer = nullptr;
  std::atomic<bool> returned{false};
  // Execute waits for its order to finish, so it cannot run on the thread that runs the orders.
  // The order itself runs on the test's thread, through RunTask, as the host's document work
  // requires.
  std::thread connection([&] {
    answer = request.Execute();
    returned = true;
  });
  // Ends the pumping after 20 seconds, so that an order that never completes does not keep this
  // loop going for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!returned && std::chrono::steady_clock::now() < deadline) {
    task.RunTask(0, nullptr);
    std::this_thread::yield();
  }
  // After the join the answer written by the other thread can be read here without further
  // protection.
  connection.join();
  return answer;
}

/// The SCCheckIn parameters of a fixture check-in, one line per parameter as the server received them.
std::string CheckInDump(const SimRequest& checkIn)
{
  std::string dump;
  for (const std::size_t slot : {0, 1, 10, 11, 12, 13, 15, 16, 17, 18}) {
    // A copy, so that shortening the bytes does not change the journal. The content of a generated
    // file is replaced by its length to keep the text comparable and readable.
    SimValue value = checkIn.params->items.at(slot);
    if (value.kind == SimValue::Kind::File)
      value.bytes = "(" + std::to_string(value.bytes.size()) + " bytes)";
    dump += std::to_string(slot) + ": " + SimValueToJson(value).dump() + "\n";
  }
  return dump;
}

/// Reviewed: not a revision; the document record (id, file name, 1, the two document values); EI 9
/// releases its content only (the order's layout flag is false), EI 10 lies outside the order and
/// releases nothing, both not in the layout with type 2 (field 12); 2; the main PDF of page 45 at
/// 612 x 792 pt with preset 3; the synchronisation's rows unchanged; the sync value; the state-2
/// content file listed with field 3; no related editor document and no image relation.
const char* const kFixtureCheckIn = R"golden(0: {"kind":"bool","value":false}
1: {"items":[{"kind":"int","value":812},{"kind":"empty"},{"kind":"string","value":"p812(00003).indd"},{"kind":"int","value":1},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"int","value":50},{"kind":"int","value":2},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"}],"kind":"array"}
10: {"items":[{"items":[{"kind":"int","value":9},{"kind":"empty"},{"kind":"bool","value":false},{"kind":"bool","value":true},{"kind":"int","value":0},{"kind":"int","value":812},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"bool","value":true},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"}],"kind":"array"},{"items":[{"kind":"int","value":10},{"kind":"empty"},{"kind":"bool","value":false},{"kind":"bool","value":false},{"kind":"int","value":0},{"kind":"int","value":812},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"bool","value":true},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"}],"kind":"array"}],"kind":"array"}
11: {"kind":"int","value":2}
12: {"items":[{"items":[{"kind":"int","value":45},{"kind":"int","value":812},{"kind":"empty"},{"kind":"int","value":61200},{"kind":"int","value":79200},{"kind":"int","value":1},{"kind":"int","value":3},{"kind":"string","value":"p812(00003)_45.pdf"}],"kind":"array"}],"kind":"array"}
13: {"items":[{"items":[{"kind":"int","value":1},{"kind":"int","value":45},{"kind":"int","value":1},{"kind":"int","value":0},{"kind":"int","value":0},{"kind":"empty"},{"kind":"int","value":3},{"kind":"string","value":"Prensa"},{"kind":"int","value":1},{"kind":"string","value":""},{"kind":"bool","value":false},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"items":[],"kind":"array"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"int","value":0}],"kind":"array"},{"items":[{"kind":"int","value":2},{"kind":"int","value":46},{"kind":"int","value":2},{"kind":"int","value":0},{"kind":"int","value":0},{"kind":"empty"},{"kind":"int","value":0},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"empty"},{"kind":"int","value":0}],"kind":"array"}],"kind":"array"}
15: {"kind":"int","value":5}
16: {"items":[{"items":[{"kind":"int","value":2},{"kind":"int","value":9},{"kind":"string","value":"c.xml"},{"kind":"bool","value":true}],"kind":"array"}],"kind":"array"}
17: {"kind":"empty"}
18: {"kind":"empty"}
)golden";

TEST_F(DepositarPaginaContents, CheckInRequestOfAFixtureEqualsTheReviewedText)
{
  login_->checkinSetting = true;
  OpenCheckedOutDocument();
  // Values that differ from the defaults, so that their places show in the text: 5 appears as
  // parameter 15, and 50 and 2 as fields 19 and 20 of the document record. They are stored by
  // SaveDocData before the order reads them.
  document_.SetSyncValue(5);
  document_.SetDocInfo19(50);
  document_.SetDocInfo20(2);
  document_.SaveDocData();
  server_.SetAnswer(kSyncDocPages,
                    SyncAnswer({{1, 45, 1}, {2, 46, 2}}, false, {{45, PagePresets{{3, L"Prensa"}, {}, false, L""}}}));
  server_.SetAnswer(kGetPresets, SimAnswer::Data({SimValue::Array({SimValue::Array(
                                     {SimValue::Int(3), SimValue::String(L"Prensa"), SimValue::Int(1),
                                      SimValue::Base64("Name=x\nDescription=d\n")})})}));
  // State 2 lists the file without uploading it, so the expected text has one content row and the
  // journal gets no extra upload.
  Queue({{2, 9, L"c.xml", 2, true}});

  KelODepositarPagina order(false, false, false, true);
  order.AddPage(45);
  order.Run();

  ASSERT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> checkIns = server_.Journal().RequestsForCode(kCheckIn);
  ASSERT_EQ(checkIns.size(), 1u);
  EXPECT_EQ(CheckInDump(checkIns[0]), kFixtureCheckIn);
}

TEST_F(DepositarPagina, FailedMergeOfTheNewerServerVersionStopsBeforeTheCopy)
{
  constexpr int kDownloadDoc = 49;
  OpenCheckedOutDocument();
  // A filled record in slot 1 tells the order that the server has a newer version, here 4 against
  // the document's 3, under the file name to download. This is what starts the merge.
  const SimValue newer = Fields(29, {{0, SimValue::Int(kDocumentId)}, {1, SimValue::Int(4)},
                                     {2, SimValue::String(L"srv812.indd")}, {3, SimValue::Int(1)}});
  server_.SetAnswer(kSyncDocPages, SimAnswer::Data({SimValue::Array({}), newer, SimValue::Bool(false), SimValue::Int(0)}));
  server_.SetAnswer(kDownloadDoc, SimAnswer::Error(14, L"No such file"));
  modal_.Answer(1);

  KelODepositarPagina order(false, false, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Error merging document"});
  EXPECT_EQ(order.GetErrorCode(), 36);
  EXPECT_EQ(order.GetErrorText(), L"Error in merge document");
  // The merge begins with the download, which the server refuses with 14. The user sees a message
  // about the merge, and the order ends with its own code 36 instead of the 14.
  EXPECT_EQ(server_.Journal().RequestsForCode(kDownloadDoc).size(), 1u) << "the newer version is fetched";
  EXPECT_FALSE(fs::exists(fs::path(Repository().GetCopiasPaginasPath(kDocumentId)) / "p812(00003)-1.indd"))
      << "no copy of an unmerged version";
  // The newer version is learnt from the synchronisation, which has already locked the document,
  // so this stop has to unlock it.
  EXPECT_EQ(server_.Journal().RequestsForCode(kUnlockDocument).size(), 1u);
}

TEST_F(DepositarPagina, MergedNewerServerVersionIsWhatTheKeptCopyHolds)
{
  constexpr int kDownloadDoc = 49;
  OpenCheckedOutDocument();
  hs::DocumentSetup setup;
  setup.pageCount = 2;
  hs::DocBuilder builder(setup);
  const fs::path served = home_.Path() / "server-files" / "srv812.indd";
  fs::create_directories(served.parent_path());
  ASSERT_TRUE(builder.WriteFile(hs::IDFile(served)));
  ZiDocument(builder.GetDocument()).Close();
  const std::string bytes = ReadBytes(served);
  const SimValue newer = Fields(29, {{0, SimValue::Int(kDocumentId)}, {1, SimValue::Int(4)},
                                     {2, SimValue::String(L"srv812.indd")}, {3, SimValue::Int(1)}});
  // SyncAnswer always leaves the slot for a newer version empty, so the same two page rows are
  // built by hand here to go with a filled one.
  std::vector<SimValue> rows;
  for (const SyncRow& row : std::vector<SyncRow>{{1, 45, 1}, {2, 46, 2}})
    rows.push_back(Fields(21, {{0, SimValue::Int(row.number)}, {1, SimValue::Int(row.pageId)},
                               {2, SimValue::Int(row.order)}, {3, SimValue::Int(0)}, {4, SimValue::Int(0)},
                               {6, SimValue::Int(0)}, {20, SimValue::Int(0)}}));
  server_.SetAnswer(kSyncDocPages, SimAnswer::Data({SimValue::Array(rows), newer, SimValue::Bool(false), SimValue::Int(0)}));
  server_.SetAnswer(kDownloadDoc, SimAnswer::Data({SimValue::File("DocumentFile", "srv812.indd:" + std::to_string(bytes.size()),
                                                                  bytes, L"srv812.indd")}));

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_TRUE(modal_.Requests().empty());
  const std::vector<SimRequest> downloads = server_.Journal().RequestsForCode(kDownloadDoc);
  ASSERT_EQ(downloads.size(), 1u);
  // The download asks for the file name taken from field 2 of the newer record, not for the name
  // of the local file.
  EXPECT_EQ(downloads[0].StringParam(0), L"srv812.indd");
  // The copy keeps the local file's name with version 3 in it, while its content is at version 4
  // after the merge.
  const fs::path copy = fs::path(Repository().GetCopiasPaginasPath(kDocumentId)) / "p812(00003)-1.indd";
  ASSERT_TRUE(fs::exists(copy));
  KelDocument kept;
  ASSERT_TRUE(kept.Open(copy.wstring(), false));
  EXPECT_EQ(kept.GetVersion(), 4) << "the copy is taken after the merge";
  EXPECT_EQ(kept.GetDocumentId(), kDocumentId);
  // The copy has the same document id as the checked-out document, so it is closed as soon as it
  // has been read.
  kept.Close();
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).size(), 1u);
}

// A newer version that is an editor document merges with its archived previews placed (formula
// frames and picture cells have no other picture), kept in a folder beside the checked-out document.
TEST_F(DepositarPagina, ANewerEditorDocumentMergesWithItsArchivedPreviews)
{
  constexpr int kDownloadDoc = 49;
  OpenCheckedOutDocument();
  // Type 10 in field 3 marks the newer version as an editor document, where the page document of
  // the tests above has 1. Its content is merged through the content merger.
  const SimValue newer = Fields(29, {{0, SimValue::Int(kDocumentId)}, {1, SimValue::Int(4)},
                                     {2, SimValue::String(L"editor812.zele")}, {3, SimValue::Int(10)}});
  server_.SetAnswer(kSyncDocPages, SimAnswer::Data({SimValue::Array({}), newer, SimValue::Bool(false), SimValue::Int(0)}));
  server_.SetAnswer(kDownloadDoc, SimAnswer::Data({SimValue::File("DocumentFile", "editor812.zele:5", "bytes",
                                                                  L"editor812.zele")}));
  // Replaces the real merger by one that records its calls. The factory captures `calls` by
  // reference, so the previous factory is put back right after Run, before an ASSERT could leave
  // the test and end the life of `calls`.
  ContentMergerCalls calls;
  const ZelContentMergerFactory previous = SetContentMergerFactory(
      [&calls](KelDocument&) { return std::make_unique<RecordingContentMerger>(calls); });

  KelODepositarPagina order(false, true, true, true);
  order.AddPage(45);
  order.Run();
  SetContentMergerFactory(previous);

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  ASSERT_EQ(calls.paths.size(), 1u);
  EXPECT_TRUE(calls.flag) << "the archived previews are placed";
  EXPECT_EQ(fs::path(calls.text), DocumentPath().parent_path() / "previews");
}

TEST_F(DepositarPagina, RequestForAnUnknownPageAnswersNoDocument)
{
  KelDepositarPaginaHandler::Register();
  struct soap* context = soap_new();
  auto* request = soap_new_mkel__DepositarPagina_Request(context);
  request->m_IDPag = 99;
  // No document is open, so page 99 cannot be found. The stop inside the order has to come back
  // through the idle task as the request's own answer, with code 38 and success -1.
  auto* answer = static_cast<mkel__DepositarPagina_Response*>(SendThroughIdleTask(*request));

  ASSERT_NE(answer, nullptr);
  ASSERT_NE(answer->m_Error, nullptr);
  EXPECT_EQ(answer->m_Error->m_Codigo, 38);
  EXPECT_EQ(answer->m_nSuccess, -1);
  EXPECT_TRUE(server_.Journal().Requests().empty() ||
              server_.Journal().RequestsForCode(kUnlockDocument).empty());
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  KelDepositarPaginaHandler::Unregister();
}

TEST_F(DepositarPagina, StopsTheUserWasToldOfAnswerWithoutAnErrorOverTheRequestRoad)
{
  constexpr int kCheckOut = 48;
  KelRetirarPaginaHandler::Register();
  KelDepositarPaginaHandler::Register();
  struct soap* context = soap_new();

  // A refused check-out: the server call showed the refusal.
  server_.SetAnswer(kCheckOut, SimAnswer::Error(77, L"Page locked by another user"));
  auto* checkOut = soap_new_mkel__RetirarPagina_Request(context);
  // Taken from the soap context and released with it, so unlike an array on the stack it needs no
  // unhooking before the cleanup.
  checkOut->m_Paginas = static_cast<int*>(soap_malloc(context, sizeof(int)));
  checkOut->m_Paginas[0] = 45;
  checkOut->__sizePaginas = 1;
  mkel__Command_Response* refused = SendThroughIdleTask(*checkOut);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->m_Error, nullptr) << refused->m_Error->m_Codigo;
  ASSERT_EQ(reporter_.Reports().size(), 1u);
  EXPECT_EQ(reporter_.Reports()[0].code, 77);

  // A check-in the user declines at the problem report.
  OpenCheckedOutDocument(2, true);
  server_.SetAnswer(kGetObjectStageInfo, StageAnswer(true, false));
  privileges_->granted.insert(1122);
  modal_.Answer(2);
  auto* checkIn = soap_new_mkel__DepositarPagina_Request(context);
  checkIn->m_IDPag = 45;
  checkIn->m_CheckoutLayout = true;
  checkIn->m_CheckoutContent = true;
  mkel__Command_Response* declined = SendThroughIdleTask(*checkIn);
  ASSERT_NE(declined, nullptr);
  // Declining is the user's own decision, shown and answered in the box, so the request ends
  // without an error although nothing was checked in.
  EXPECT_EQ(declined->m_Error, nullptr) << declined->m_Error->m_Codigo;
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{std::string(kOversetReport) + "Do you want to check in anyway?"});
  EXPECT_TRUE(server_.Journal().RequestsForCode(kSyncDocPages).empty()) << "nothing checked in";
  EXPECT_TRUE(server_.Journal().RequestsForCode(kCheckIn).empty());
  EXPECT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid());

  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  KelRetirarPaginaHandler::Unregister();
  KelDepositarPaginaHandler::Unregister();
}

TEST_F(DepositarPaginaContents, CheckedOutThenCheckedInOverTheRequestRoad)
{
  constexpr int kCheckOut = 48;
  constexpr int kDownloadDoc = 49;
  login_->checkinSetting = true;
  // The server's document and its check-out answer: pages 45 and 46, EI 9 on page 45.
  {
    hs::DocumentSetup setup;
    setup.pageCount = 2;
    hs::DocBuilder builder(setup);
    const fs::path file = home_.Path() / "server-files" / "srv812.indd";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(builder.WriteFile(hs::IDFile(file)));
    ZiDocument(builder.GetDocument()).Close();
    const std::string bytes = ReadBytes(file);
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({SimValue::File("bin", "srv812.indd:" + std::to_string(bytes.size()),
                                                                    bytes, L"srv812.indd")}));
  }
  // The item as a check-out sends it: id 9 in field 0, page 45 in field 4, type 2 in field 11 and
  // the second id 19 in field 20. It is the only item, so releasing it later leaves nothing
  // checked out.
  const SimValue ei = Fields(22, {{0, SimValue::Int(9)}, {1, SimValue::Bool(true)}, {2, SimValue::Bool(true)},
                                  {3, SimValue::Bool(true)}, {4, SimValue::Int(45)}, {11, SimValue::Int(2)},
                                  {20, SimValue::Int(19)}});
  std::vector<SimValue> pages;
  for (int i = 0; i < 2; ++i)
    pages.push_back(Fields(20, {{0, SimValue::Int(45 + i)}, {7, SimValue::Int(i + 1)}, {8, SimValue::Int(i + 1)},
                                {19, SimValue::Int(0)}}));
  // The document record brings version 3, the file to download, the pages in field 7 and the items
  // in field 8. The check-in that follows works on what the check-out has made of this, not on a
  // document prepared by the fixture.
  server_.SetAnswer(kCheckOut, SimAnswer::Data({SimValue::Array({Fields(
                                   29, {{0, SimValue::Int(kDocumentId)}, {1, SimValue::Int(3)},
                                        {2, SimValue::String(L"srv812.indd")}, {7, SimValue::Array(pages)},
                                        {8, SimValue::Array({ei})}, {12, SimValue::Int(4)}, {13, SimValue::Int(5)}})})}));
  server_.SetAnswer(kSyncDocPages, SyncAnswer({{1, 45, 1}, {2, 46, 2}}, false,
                                              {{45, PagePresets{{3, L"Prensa"}, {{7, L"Web"}}, false, L""}}}));
  server_.SetScript(kGetPresets, [](const SimRequest& request) {
    const int id = static_cast<int>(request.params->items.at(0).number);
    return SimAnswer::Data({SimValue::Array({SimValue::Array({SimValue::Int(id), SimValue::String(id == 3 ? L"Prensa" : L"Web"),
                                                              SimValue::Int(1), SimValue::Base64("Name=x\nDescription=d\n")})})});
  });
  // Queued before either request runs; the check-out leaves it alone and the check-in picks it up.
  Queue({{1, 9, L"a.xml", 1, true}});

  KelRetirarPaginaHandler::Register();
  KelDepositarPaginaHandler::Register();
  struct soap* context = soap_new();
  auto* checkOut = soap_new_mkel__RetirarPagina_Request(context);
  checkOut->m_CheckoutLayout = true;
  checkOut->m_CheckoutContent = true;
  checkOut->m_Paginas = static_cast<int*>(soap_malloc(context, sizeof(int)));
  checkOut->m_Paginas[0] = 45;
  checkOut->__sizePaginas = 1;
  mkel__Command_Response* checkedOut = SendThroughIdleTask(*checkOut);
  ASSERT_NE(checkedOut, nullptr);
  EXPECT_EQ(checkedOut->m_Error, nullptr);
  // Without the open document the second request would stop with 38, so the test ends here if the
  // check-out did not open it.
  ASSERT_TRUE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid());

  auto* checkIn = soap_new_mkel__DepositarPagina_Request(context);
  checkIn->m_IDPag = 45;
  checkIn->m_CheckoutLayout = true;
  checkIn->m_CheckoutContent = true;
  checkIn->m_Revision = false;
  checkIn->m_Paginas = static_cast<int*>(soap_malloc(context, sizeof(int)));
  checkIn->m_Paginas[0] = 45;
  checkIn->__sizePaginas = 1;
  mkel__Command_Response* checkedIn = SendThroughIdleTask(*checkIn);
  ASSERT_NE(checkedIn, nullptr);
  EXPECT_EQ(checkedIn->m_Error, nullptr) << (checkedIn->m_Error ? checkedIn->m_Error->m_Descripcion : L"");

  std::vector<std::string> types;
  for (const SimRequest& upload : server_.Journal().RequestsForCode(kUploadFile))
    types.push_back(upload.params->items.at(0).attachmentType);
  // The order of the uploads over the whole road: document, contents, then the main PDF and the
  // additional one.
  EXPECT_EQ(types, (std::vector<std::string>{"PaginaInDesign", "AdjuntoContenido", "PrevioPDF", "PrevioPDF"}));
  EXPECT_EQ(server_.Journal().RequestsForCode(kGetPresets).size(), 2u) << "both presets installed";
  EXPECT_EQ(server_.Journal().RequestsForCode(kCheckIn).size(), 1u);
  EXPECT_TRUE(server_.Journal().RequestsForCode(kUnlockDocument).empty());
  // The only item has given up both marks, so nothing is left checked out and the order closes the
  // document.
  EXPECT_FALSE(KelDocument::FindOpenDocument(kDocumentId, 1).IsValid()) << "closed";
  // The answers above have been read by now; the context is taken apart only after that, first its
  // objects, then its plain memory and last itself.
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  KelRetirarPaginaHandler::Unregister();
  KelDepositarPaginaHandler::Unregister();
}

} // namespace depositar_pagina_test
