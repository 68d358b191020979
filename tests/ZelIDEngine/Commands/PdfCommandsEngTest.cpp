// The engine's PDF commands (101 page PDFs through the check-in, 236 the PDF of a whole document
// with its editor document merged) run by the idle task against the simulated server's document
// store: each case checks the response, the requests the server received and what the store kept.

#include "InDesignModel/ContentManager/DocFromServerTestSupport.h"
#include "ZelIDEngine/Commands/EngineCommandTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "host/objects/InterfacePtr.h"
#include "session/detail/SessionWorkspace.h"
#include "session/ZelClientConfig.h"
#include "CommandOutput.h"
#include "soap/Commands/SCMakeDocumentPDF.h"
#include "soap/Commands/SCMakePDF.h"
#include "soapH.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimEditorPageDocument.h"
#include "testing/docstore/SimDocStore.h"

namespace pdf_commands_test {

using namespace doc_from_server_test;

// Requests() picks entries out of the server's journal by these codes. They have to match what the
// client sends, because an expectation of zero requests, as for kUndo and kPut below, would also
// pass with a code that nobody uses.
constexpr int kSync = 53;
constexpr int kPut = 180;
constexpr int kUndo = 253;
constexpr int kDownloadDoc = 49;
constexpr int kDocumentPreview = 239;

// Page document 7: pages 601 and 602, each with a text frame. Presets 7 "Prensa" and 9 "Web";
// page 601 is made with preset 7, page 602 with preset 9.
constexpr int kDocument = 7;
constexpr int kFirstPage = 601;
constexpr int kSecondPage = 602;
constexpr int kPressPreset = 7;
constexpr int kWebPreset = 9;
// Must not be 0: the check-in tests expect this number on the fetch and on the put, while the
// whole-document tests expect 0 on the fetch as the sign that the command stayed outside the
// transaction.
constexpr int kTransaction = 43;
// Becomes part of the expected file names, as the 5 in PDF_5_602.pdf and in PDF_U5_D2301.pdf.
constexpr int kUserId = 5;

// Kinds of the page preview records.
constexpr int kMainKind = 1;
// An additional preset of a page gives this kind, with the preset in the file name, as in
// PDF_5_601OP_(P9).pdf; the low resolution copy of a main preset's PDF has the suffix LR.
constexpr int kExtraKind = 2;
constexpr int kLowResolutionKind = 3;

// One page row of the SCMakePDF request. A filled outputIds limits the page's PDFs to those
// presets and lets value reach the synchronised page row; an empty one filters nothing and the
// value is not passed on.
struct PresetRowSpec
{
  int pageId = 0;
  std::vector<int> outputIds;
  int value = 0;
};

std::unique_ptr<SoapCommand> MakePdfRequest(const std::vector<PresetRowSpec>& rows)
{
  auto request = std::make_unique<SCMakePDF>();
  for (const PresetRowSpec& spec : rows) {
    SDPagePresetInfo row;
    row.SetIntField0(spec.pageId);
    // Created before the loop so that a row with empty outputIds still carries an empty array in
    // field 1, as the loop then appends nothing.
    row.GetRow()->GetOrCreateArray(1);
    for (const int id : spec.outputIds)
      row.GetRow()->AppendInt(1, id);
    row.SetIntField2(spec.value);
    request->AddPagePresetInfo(row);
  }
  return request;
}

// One page preview record of a check-in: page, kind, preset, the attached file's name.
struct PreviewSeen
{
  int pageId = 0;
  int kind = 0;
  int presetId = 0;
  std::wstring fileName;
  bool operator==(const PreviewSeen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The file
// name is narrowed character by character, which suits the plain ASCII names used here.
void PrintTo(const PreviewSeen& seen, std::ostream* out)
{
  *out << "{page " << seen.pageId << ", kind " << seen.kind << ", preset " << seen.presetId << ", "
       << std::string(seen.fileName.begin(), seen.fileName.end()) << "}";
}

// Flattens the positional preview records so that a case can list them as a table: item 0 is the
// page, 5 the kind, 6 the preset and 2 the file name. The order is kept, so comparing with a
// case's list also checks the order of the records.
std::vector<PreviewSeen> PreviewsOf(const SimStoredDocument::Put& put)
{
  std::vector<PreviewSeen> seen;
  for (const SimValue& record : put.previews) {
    // Item 6 is read below, so a record needs at least seven items. A shorter one is left out and
    // then shows up as a missing preview in the comparison.
    if (record.items.size() < 7)
      continue;
    seen.push_back({static_cast<int>(record.items[0].number), static_cast<int>(record.items[5].number),
                    static_cast<int>(record.items[6].number), record.items[2].text});
  }
  return seen;
}

// Fixture of all the tests here. SetUp fills the store and attaches it to the server, a test may
// then adjust both, RunCommand executes one request and keeps the reply in the fields, and the
// test compares these with the journal and the store. The members are public because the arrange
// lambdas and the case tables stand outside the class.
class PdfCommandsTest : public DocFromServerTest
{
public:
  using DocFromServerTest::Repository;
  using DocFromServerTest::server_;

  IZelLoginData& LoginData() { return *loginData_; }

  void SetUp() override
  {
    DocFromServerTest::SetUp();
    // Appending keeps what the configuration file already holds. The temporary stream is closed at
    // the end of the statement, so the setting is on disk before the next line asks the
    // configuration for it.
    std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app) << "[ZelENGINE]\nEngineMode=true\n";
    ASSERT_TRUE(ZelClientConfig::GetInstance().GetEngineMode());
    loginData_->SetUserId(kUserId);
    {
      SimDocFixture page;
      page.AddSpread(1);
      ASSERT_TRUE(page.AddTextFrame(0, {36, 36, 300, 200}, "Primera", {11}).IsValid());
      ASSERT_TRUE(page.AddTextFrame(1, {36, 36, 300, 200}, "Segunda", {12}).IsValid());
      SimStoredDocument header;
      header.documentId = kDocument;
      header.fileName = L"seven.hsd";
      // The order of the pages is the order in which the expected previews and synchronised values
      // are written: first 601, then 602.
      header.pages = {{kFirstPage}, {kSecondPage}};
      ASSERT_TRUE(page.Store(store_, header));
    }
    store_.AddPreset(kPressPreset, L"Prensa", 2, L"Press quality");
    store_.AddPreset(kWebPreset, L"Web", 1, L"Small files");
    // The second argument is the page's main preset, the list holds its additional ones. Both
    // pages start without additional presets; the optimiser case replaces the row of page 601.
    store_.SetPagePresets(kFirstPage, kPressPreset, {});
    store_.SetPagePresets(kSecondPage, kWebPreset, {});
    // A failed ASSERT inside the helper returns from the helper alone; this wrapper makes SetUp
    // stop as well instead of going on with a half-filled store.
    ASSERT_NO_FATAL_FAILURE(AddEditorPageDocument());
    store_.Attach(server_);
  }

  void TearDown() override
  {
    // store_ belongs to this class and is destroyed before server_, which belongs to the base, so
    // the server has to let go of the store first.
    server_.SetStore(nullptr);
    DocFromServerTest::TearDown();
  }

  // Runs the request under kTransaction and copies the reply into the fields below, overwriting
  // those of an earlier run. Whatever a case changes in the store or the login data has to be in
  // place before this call.
  void RunCommand(SoapCommand& request)
  {
    const engine_command_test::EngineCommandReply reply = engine_command_test::RunEngineCommand(request, kTransaction);
    errorCode_ = reply.errorCode;
    errorText_ = reply.errorText;
    dataItems_ = reply.dataItems;
    pdfName_ = reply.item0;
    overflowRows_ = reply.item1Rows;
  }

  // Each test runs a single command, so the expected counts can be exact.
  std::vector<SimRequest> Requests(int code) { return engine_command_test::RequestsOfCode(server_.Journal(), code); }

  // The files left in a folder of the login's repository.
  static std::vector<std::string> FilesIn(const std::wstring& folder)
  {
    std::vector<std::string> names;
    std::error_code ignored;
    // The error_code overload yields an empty range instead of throwing when the folder does not
    // exist, so an absent folder and an empty one both give an empty list. Subfolders are listed
    // too, which is how a leftover working folder would show up.
    for (const auto& entry : fs::directory_iterator(fs::path(folder), ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The value of field 13 of each page row of the last synchronisation (0 when empty).
  std::vector<int> SyncedPageValues()
  {
    std::vector<int> values;
    const std::vector<SimRequest> syncs = Requests(kSync);
    // Without any synchronisation the result is empty, which differs from the two values each case
    // expects, so the comparison fails rather than the access to back().
    if (syncs.empty())
      return values;
    // The page rows are parameter 2 of the request. Field 13 needs a row of at least 14 items; a
    // shorter row, or a field that is not an integer, counts as 0.
    for (const SimValue& row : syncs.back().params->items.at(2).items)
      values.push_back(row.items.size() > 13 && row.items[13].kind == SimValue::Kind::Int
                           ? static_cast<int>(row.items[13].number)
                           : 0);
    return values;
  }

  // The page document with its related editor document (SimEditorPageDocument), whose EI's
  // content the server serves; document 9 is a template.
  void AddEditorPageDocument()
  {
    ASSERT_TRUE(SimEditorPageDocument::Add(store_, Scratch()));
    server_.SetScript(content_manager_test::kGetSchemaAndContent,
                      [](const SimRequest&) { return SimEditorPageDocument::ContentAnswer(); });
    // Stored without any pages in its header. The NoOpenPageDocument case asks for it: the fetch
    // is still sent, but the command then ends with "Invalid indesign document".
    SimDocFixture templateDocument;
    SimStoredDocument templateHeader;
    templateHeader.documentId = kTemplate;
    templateHeader.type = 2;
    templateHeader.fileName = L"nine.hsd";
    ASSERT_TRUE(templateDocument.Store(store_, templateHeader));
  }

  static constexpr int kEditorPageDocument = SimEditorPageDocument::kDocumentId;
  static constexpr int kEi = SimEditorPageDocument::kEiId;
  static constexpr int kEditorDocument = SimEditorPageDocument::kEditorDocumentId;
  static constexpr int kTemplate = 9;

  // Its folder lies under home_, a member of the base class and therefore constructed before this
  // initialiser runs.
  SimDocStore store_{home_.Path() / "store"};
  // Outcome of the last RunCommand: 0 is success, and the failing whole-document cases expect 36
  // together with their text.
  int errorCode_ = 0;
  std::wstring errorText_;
  // What the response's data held: its item count, item 0 and the rows of item 1.
  int dataItems_ = 0;
  std::wstring pdfName_;
  // Three columns are read from each row: the id the item is reported under, the node, and the
  // number of overflowing characters.
  std::vector<std::vector<int>> overflowRows_;
};

struct MakePdfCase
{
  const char* name;
  std::vector<PresetRowSpec> rows;
  std::vector<PreviewSeen> previews;
  // Field 13 of the synchronised page rows, in page order.
  std::vector<int> pageValues;
  // Runs after SetUp and before the request is built, so it can override the store and the login
  // data. Left empty, the case uses the fixture as it stands.
  std::function<void(PdfCommandsTest&)> arrange = {};
};

void PrintTo(const MakePdfCase& row, std::ostream* out)
{
  *out << row.name;
}

// In the first case the filter {9} drops page 601, whose main preset is 7, and keeps page 602,
// whose preset is 9, so one PDF remains and the values are {0, 12}. In the second the request
// names page 601 alone, yet page 602 gets its PDF too, and the 12 is not passed on because the row
// lists no output ids. In the third each main preset gets an LR copy but the additional preset
// does not, which makes three files for page 601 and two for page 602.
const MakePdfCase kMakePdfCases[] = {
    {"TheFilterKeepsOnlyTheListedPresetsPdf",
     {{kFirstPage, {kWebPreset}, 0}, {kSecondPage, {kWebPreset}, 12}},
     {{kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"}},
     {0, 12}},
    {"ARowWithoutOutputIdsIsCheckedInWithoutAValue",
     {{kFirstPage, {}, 12}},
     {{kFirstPage, kMainKind, kPressPreset, L"PDF_5_601.pdf"},
      {kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"}},
     {0, 0}},
    {"TheOptimiserAddsALowResolutionCopyPerMainPreset",
     {{kFirstPage, {}, 0}},
     {{kFirstPage, kMainKind, kPressPreset, L"PDF_5_601.pdf"},
      {kFirstPage, kLowResolutionKind, kPressPreset, L"PDF_5_601LR.pdf"},
      {kFirstPage, kExtraKind, kWebPreset, L"PDF_5_601OP_(P9).pdf"},
      {kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"},
      {kSecondPage, kLowResolutionKind, kWebPreset, L"PDF_5_602LR.pdf"}},
     {0, 0},
     [](PdfCommandsTest& test) {
       // The other two cases leave this setting alone and expect no low resolution copies.
       test.LoginData().SetPdfOptimizerSetting(72);
       test.store_.SetPagePresets(kFirstPage, kPressPreset, {kWebPreset});
     }},
};

class MakePdfTest : public PdfCommandsTest, public ::testing::WithParamInterface<MakePdfCase>
{
};

TEST_P(MakePdfTest, ChecksThePagesInWithTheirPdfs)
{
  const MakePdfCase& row = GetParam();
  if (row.arrange)
    row.arrange(*this);
  std::unique_ptr<SoapCommand> request = MakePdfRequest(row.rows);
  RunCommand(*request);

  EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
  EXPECT_EQ(dataItems_, 0) << "no response data";
  const std::vector<SimRequest> fetches = Requests(kGetDocuments);
  // Fatal because fetches[0] is read below; the same holds for the counts of puts.
  ASSERT_EQ(fetches.size(), 1u);
  std::vector<int> pageIds;
  for (const PresetRowSpec& spec : row.rows)
    pageIds.push_back(spec.pageId);
  // This command fetches by page ids in parameter 0, whereas the whole-document command passes the
  // document id in parameter 1.
  EXPECT_EQ(IntList(fetches[0], 0), pageIds);
  EXPECT_EQ(fetches[0].transactionId, kTransaction) << "the fetch joins the transaction";
  EXPECT_TRUE(fetches[0].nonOwnedTransaction);
  EXPECT_EQ(BoolParam(fetches[0], 3), true);
  EXPECT_EQ(BoolParam(fetches[0], 4), true);
  EXPECT_EQ(BoolParam(fetches[0], 5), true);
  EXPECT_EQ(BoolParam(fetches[0], 8), false);
  EXPECT_EQ(SyncedPageValues(), row.pageValues);
  const std::vector<SimRequest> puts = Requests(kPut);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].transactionId, kTransaction);
  EXPECT_EQ(BoolParam(puts[0], 5), false) << "not kept open";
  EXPECT_EQ(Requests(kUndo).size(), 0u);

  const SimStoredDocument stored = store_.Document(kDocument).value();
  EXPECT_EQ(stored.version, 2);
  EXPECT_FALSE(stored.checkedOut);
  ASSERT_EQ(stored.puts.size(), 1u);
  EXPECT_EQ(PreviewsOf(stored.puts[0]), row.previews);
  // Every preview record must come with one attached PDF, five in the optimiser case. Attachments
  // of other types are passed over, and the leading "%PDF-" shows that the bytes are a PDF and not
  // an empty or placeholder file.
  int pdfs = 0;
  for (const SimAttachment& attachment : stored.puts[0].attachments) {
    if (attachment.type != "PrevioPDF")
      continue;
    ++pdfs;
    EXPECT_EQ(attachment.bytes.substr(0, 5), "%PDF-");
  }
  EXPECT_EQ(pdfs, static_cast<int>(row.previews.size()));
  EXPECT_FALSE(KelDocument::FindOpenDocument(kDocument, 1).IsValid()) << "put back, not kept open";
  EXPECT_EQ(FilesIn(Repository().GetPDFPath()), std::vector<std::string>{}) << "the page PDFs are gone";
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, MakePdfTest, ::testing::ValuesIn(kMakePdfCases),
                         [](const ::testing::TestParamInfo<MakePdfCase>& info) { return info.param.name; });

// The defaults describe a request that can be merged, so that a row states just what differs. The
// rows use designated initialisers, which must follow the order of declaration: a new member's
// position decides where rows may name it.
struct DocumentPdfCase
{
  const char* name;
  int documentId = PdfCommandsTest::kEditorPageDocument;
  bool makePdf = false;
  bool reportOverflow = false;
  std::wstring editorFile = L"e.zele";
  int editorDocumentId = PdfCommandsTest::kEditorDocument;
  // (field 0, field 1) rows of parameter 1, and parameter 5.
  std::vector<std::pair<int, int>> pairs = {{50, PdfCommandsTest::kEi}};
  // EI ids without a pair, which are reported under their own id. An EI that is also in pairs is
  // reported once, under the pair's field 0.
  std::vector<int> further = {};
  // The response's error text; empty: the command succeeds.
  std::string error = {};
  // Field 0 of each overflow row, in order.
  std::vector<int> reportedIds = {};
};

void PrintTo(const DocumentPdfCase& row, std::ostream* out)
{
  *out << row.name;
}

// The pair {50, kEi} reports the overflow of kEi as 50; with kEi in further alone it is reported
// as kEi itself, and 8102 adds no row. The rows with an invalid file name or page document fail
// before any download, while editor document 701 is asked for and refused by the server.
const DocumentPdfCase kDocumentPdfCases[] = {
    {.name = "OverflowWithoutPdf", .reportOverflow = true, .reportedIds = {50}},
    {.name = "PdfAndOverflow", .makePdf = true, .reportOverflow = true, .reportedIds = {50}},
    {.name = "PdfWithoutOverflow", .makePdf = true},
    {.name = "AnItemInBothListsIsReportedOnceUnderItsPair",
     .reportOverflow = true,
     .further = {PdfCommandsTest::kEi, 8102},
     .reportedIds = {50}},
    {.name = "FurtherItemsAreReportedUnderThemselves",
     .reportOverflow = true,
     .pairs = {},
     .further = {PdfCommandsTest::kEi},
     .reportedIds = {PdfCommandsTest::kEi}},
    {.name = "EmptyEditorDocument", .makePdf = true, .editorFile = L"", .error = "Invalid editor document"},
    {.name = "EditorDocumentOutsideTemp", .makePdf = true, .editorFile = L"../e.zele", .error = "Invalid editor document"},
    {.name = "NoOpenPageDocument", .documentId = PdfCommandsTest::kTemplate, .makePdf = true,
     .error = "Invalid indesign document"},
    {.name = "TheServerRefusesTheEditorDocument", .makePdf = true, .reportOverflow = true, .editorDocumentId = 701,
     .error = "Error merging document Id: 2301: the download of the editor document failed: Editor document not found"},
};

class DocumentPdfTest : public PdfCommandsTest, public ::testing::WithParamInterface<DocumentPdfCase>
{
};

TEST_P(DocumentPdfTest, MergesTheEditorDocumentAndAnswersWithoutCheckingIn)
{
  const DocumentPdfCase& row = GetParam();
  SCMakeDocumentPDF request;
  request.SetIntParam0(row.documentId);
  for (const auto& [reported, ei] : row.pairs) {
    SDAdjustEi pair;
    pair.SetIntField0(reported);
    pair.SetIntField1(ei);
    request.AddAdjustEi(pair);
  }
  request.SetBoolParam2(row.makePdf);
  request.SetBoolParam3(row.reportOverflow);
  request.SetIntParam4(row.editorDocumentId);
  // Creates the parameter even when further is empty, since the loop would then not touch it.
  request.GetRequest()->mParams->GetOrCreateArray(5);
  for (const int id : row.further)
    request.AddIntParam5(id);
  request.SetStringParam6(row.editorFile);
  RunCommand(request);

  const std::vector<SimRequest> fetches = Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{row.documentId});
  EXPECT_EQ(fetches[0].transactionId, 0) << "the command does not join the transaction";
  EXPECT_EQ(BoolParam(fetches[0], 3), false);
  EXPECT_EQ(BoolParam(fetches[0], 4), false);
  EXPECT_EQ(Requests(kPut).size(), 0u) << "never checked in";
  EXPECT_FALSE(KelDocument::FindOpenDocument(row.documentId, 1).IsValid()) << "closed again";
  EXPECT_EQ(FilesIn(Repository().GetTempPath()), std::vector<std::string>{}) << "no working folder, no download";
  EXPECT_EQ(FilesIn(Repository().GetPDFPath()), std::vector<std::string>{}) << "the page PDFs are gone";
  const std::vector<SimRequest> downloads = Requests(kDownloadDoc);
  // Tells from the expected text how far the command gets: success and "Error merging" lie behind
  // the download request, the "Invalid" errors before it. One download is therefore expected for
  // the first two and none for the others.
  const bool asksForTheEditorDocument = row.error.empty() || row.error.starts_with("Error merging");
  ASSERT_EQ(downloads.size(), asksForTheEditorDocument ? 1u : 0u);
  if (asksForTheEditorDocument) {
    EXPECT_EQ(downloads[0].StringParam(0), row.editorFile);
    EXPECT_EQ(downloads[0].IntParam(1), 10);
    EXPECT_EQ(downloads[0].IntParam(2), row.editorDocumentId);
  }

  // A failed command is checked by its code and text; the checks of the response data and of the
  // uploaded PDF below apply to success alone.
  if (!row.error.empty()) {
    EXPECT_EQ(errorCode_, 36);
    EXPECT_EQ(errorText_, std::wstring(row.error.begin(), row.error.end()));
    EXPECT_EQ(Requests(kDocumentPreview).size(), 0u) << "no preview uploaded";
    return;
  }
  EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
  ASSERT_EQ(dataItems_, 2) << "exactly two items";
  // Made of the user id and a document id: user 5 gives PDF_U5_D2301.pdf. Without a PDF the name
  // is empty but still sent, so the response has two items either way.
  const std::wstring pdfName = row.makePdf ? L"PDF_U5_D2301.pdf" : L"";
  EXPECT_EQ(pdfName_, pdfName);
  std::vector<int> reportedIds;
  for (const std::vector<int>& overflow : overflowRows_) {
    reportedIds.push_back(overflow.at(0));
    EXPECT_EQ(overflow.at(1), 3) << "the body's node";
    EXPECT_GT(overflow.at(2), 0) << "overflowing characters";
  }
  EXPECT_EQ(reportedIds, row.reportedIds);

  const std::vector<SimRequest> uploads = Requests(kDocumentPreview);
  ASSERT_EQ(uploads.size(), row.makePdf ? 1u : 0u);
  if (!row.makePdf)
    return;
  EXPECT_EQ(uploads[0].IntParam(1), kEditorDocument);
  const std::optional<std::string> pdf = store_.DocumentPreview(L"DocumentPreview");
  ASSERT_TRUE(pdf.has_value());
  // The PDF is written to disk because mutool reads a file. Its error output is merged into the
  // text, so a failed extraction lacks the new title and appears in the failure message. Finding
  // the new title and not the old one proves that the merge took place before the PDF was made.
  const fs::path received = home_.Path() / "received.pdf";
  TestTemporaryHome::WriteFile(received, *pdf);
  const std::string text = CommandOutput("mutool draw -q -F txt -o - '" + received.string() + "' 2>&1");
  EXPECT_NE(text.find(SimEditorPageDocument::kNewTitle), std::string::npos) << text;
  EXPECT_EQ(text.find(SimEditorPageDocument::kOldTitle), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, DocumentPdfTest, ::testing::ValuesIn(kDocumentPdfCases),
                         [](const ::testing::TestParamInfo<DocumentPdfCase>& info) { return info.param.name; });

// The model without its EI content manager: the next host made leaves it out.
struct WithoutEiContentManager
{
  // The constructor does the work, as the choice has to be made before the host exists.
  WithoutEiContentManager() { ModelWorkspaceHost::LeaveOutOfNextHost(IZelEIContentManager::kDefaultIID); }
};

// Base classes are constructed in the order listed, so WithoutEiContentManager has to stay in
// front of PdfCommandsTest; the other way round it could act too late for this test's host and
// affect a later one.
class DocumentPdfWithoutEiManagerTest : private WithoutEiContentManager, public PdfCommandsTest
{
};

// An overflow report asked for without the EI content manager to read it from fails as the
// placement and merge commands do, instead of answering that nothing overflows.
TEST_F(DocumentPdfWithoutEiManagerTest, AnOverflowReportWithoutTheEiContentManagerFails)
{
  // Checks the precondition first, so that a host that still has the manager is reported as such
  // and not as a wrong command result.
  const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
  ASSERT_FALSE(manager) << "the host was made without it";
  // The same request as the OverflowWithoutPdf row, which succeeds when the manager is present, so
  // the error can be put down to its absence.
  SCMakeDocumentPDF request;
  request.SetIntParam0(kEditorPageDocument);
  SDAdjustEi pair;
  pair.SetIntField0(50);
  pair.SetIntField1(kEi);
  request.AddAdjustEi(pair);
  request.SetBoolParam2(false);
  request.SetBoolParam3(true);
  request.SetIntParam4(kEditorDocument);
  request.GetRequest()->mParams->GetOrCreateArray(5);
  request.SetStringParam6(L"e.zele");
  RunCommand(request);

  EXPECT_EQ(errorCode_, 36);
  EXPECT_EQ(errorText_, L"Content manager not available");
  EXPECT_TRUE(overflowRows_.empty());
  EXPECT_FALSE(KelDocument::FindOpenDocument(kEditorPageDocument, 1).IsValid()) << "closed again";
  EXPECT_EQ(FilesIn(Repository().GetTempPath()), std::vector<std::string>{}) << "no working folder, no download";
}

} // namespace pdf_commands_test
