// The import-document order against the simulated content server: the registration request, the
// server's ids applied to the document, its frames and its records, where the document is saved,
// the templates step, and the failures with the document left under its temporary file.

#include "ui/shell/orders/KelOImportDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "WorkspaceFake.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "soapH.h"
#include "host/documents/DocumentConstants.h"
#include "host/testing/InstallAddIn.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeVyTransPageData.h"
#include "testing/model/FakeZelTagUtils.h"
#include "ui/shell/orders/KelImportDocumentHandler.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace import_doc_test {

namespace fs = std::filesystem;

// Request codes of the simulated server. A test sets one answer per code with SetAnswer, and later
// reads back the requests that arrived under the same code with Requests.
constexpr int kRegisterDocPages = 52;
constexpr int kGetDocuments = 172;
constexpr int kGetCE = 7;
constexpr int kCreateEditorDocument = 283;
constexpr int kUploadEditorDocument = 284;

// Builds a positional answer row: `count` values that start out Empty, with the given indexes
// overwritten. Fields(6, {{0, a}, {2, b}, {4, c}}) gives a, Empty, b, Empty, c, Empty, so the row
// keeps its full length however few fields a test sets. An index of `count` or more throws from
// at() instead of lengthening the row.
SimValue Fields(std::size_t count, const std::map<std::size_t, SimValue>& set)
{
  std::vector<SimValue> fields(count, SimValue::Empty());
  for (const auto& [index, value] : set)
    fields.at(index) = value;
  return SimValue::Array(fields);
}

/// What the server answers to the registration of document 900.
struct Registration
{
  // name2 goes to index 2 of the document row and name4 to index 4. The document is saved under
  // name4, or under name2 when name4 is empty, and a name without extension gets the document's
  // own.
  std::wstring name2 = L"Srv900";
  std::wstring name4 = L"Front";
  /// Apply rows: (page id, template document id, template page, apply template, place adverts).
  std::vector<std::tuple<int, int, int, bool, bool>> applies;
  /// Adverts of every apply row, on a grid of 2 columns and 2 rows without gutters:
  /// (advert id, column, row, columns wide, rows high).
  std::vector<std::array<int, 5>> adverts;
};

// Builds the four values of the answer in the order the import reads them: the document row with
// its pages and EIs nested inside, the EI states, the new ids of the created EIs, and the apply
// rows. The ids are fixed and the tests assert on them, so changing one here means changing the
// expectations too.
SimAnswer RegistrationAnswer(const Registration& registration)
{
  // In a page row the page id stands at index 0, the page number counted from 1 at 7, the order at
  // 8 and the page's own EI at 19. So page 1 becomes 501 with order 10, and page 2 becomes 502
  // with order 11.
  const SimValue pages = SimValue::Array(
      {Fields(20, {{0, SimValue::Int(501)}, {7, SimValue::Int(1)}, {8, SimValue::Int(10)}, {19, SimValue::Int(60)}}),
       Fields(20, {{0, SimValue::Int(502)}, {7, SimValue::Int(2)}, {8, SimValue::Int(11)}, {19, SimValue::Int(61)}})});
  // The value 18 at index 20 is what GetExtraEiId(81) has to return after the import.
  const SimValue eis = SimValue::Array(
      {Fields(22, {{0, SimValue::Int(81)}, {9, SimValue::String(L"Ad")}, {11, SimValue::Int(101)}, {20, SimValue::Int(18)}})});
  // Index 1 stays Empty, and the imported document is expected to have version 0. The 4 at index
  // 12 is the unit that the sorting test describes in its own answer.
  const SimValue document = Fields(29, {{0, SimValue::Int(900)},
                                        {2, SimValue::String(registration.name2)},
                                        {3, SimValue::Int(1)},
                                        {4, SimValue::String(registration.name4)},
                                        {7, pages},
                                        {8, eis},
                                        {12, SimValue::Int(4)},
                                        {13, SimValue::Int(5)},
                                        {14, SimValue::Int(6)}});
  // EI 81 of this document checked out for layout; EI 82 belongs to another document.
  const SimValue states = Fields(1, {{0, SimValue::Array({Fields(22, {{0, SimValue::Int(81)},
                                                                      {1, SimValue::Bool(true)},
                                                                      {2, SimValue::Bool(true)},
                                                                      {4, SimValue::Int(501)},
                                                                      {5, SimValue::Int(900)},
                                                                      {11, SimValue::Int(101)},
                                                                      {20, SimValue::Int(18)}}),
                                                              Fields(22, {{0, SimValue::Int(82)},
                                                                          {1, SimValue::Bool(true)},
                                                                          {5, SimValue::Int(901)}})})}});
  // Ties the EI sent in the request to the server's new one: EI 8 becomes 81, with type 101. Every
  // frame that carried EI 8 is expected to carry 81 afterwards.
  const SimValue created =
      SimValue::Array({Fields(6, {{0, SimValue::Int(8)}, {2, SimValue::Int(81)}, {4, SimValue::Int(101)}})});
  // The same adverts are attached to each apply row below. Whether a page receives them is
  // therefore decided by the row's place flag alone, not by the presence of the list.
  std::vector<SimValue> adverts;
  for (const auto& [id, column, row, columns, rows] : registration.adverts)
    adverts.push_back(Fields(7, {{0, SimValue::Int(id)},
                                 {1, SimValue::Int(column)},
                                 {2, SimValue::Int(row)},
                                 {3, SimValue::Int(columns)},
                                 {4, SimValue::Int(rows)}}));
  std::vector<SimValue> applies;
  for (const auto& [pageId, templateId, templatePage, apply, place] : registration.applies) {
    std::map<std::size_t, SimValue> fields{{0, SimValue::Int(pageId)},
                                           {1, SimValue::Int(templateId)},
                                           {2, SimValue::Int(templatePage)},
                                           {5, SimValue::Bool(apply)},
                                           {6, SimValue::Bool(place)}};
    // The advert list and its grid travel together: 2 columns at index 7, 2 rows at 8 and the zero
    // gutters at 9 and 10. Without adverts all of them stay Empty. The keys differ from those set
    // above, so insert, which does not overwrite an existing key, drops nothing.
    if (!adverts.empty()) {
      fields.insert({{4, SimValue::Array(adverts)}, {7, SimValue::Int(2)}, {8, SimValue::Int(2)},
                     {9, SimValue::Int(0)}, {10, SimValue::Int(0)}});
    }
    applies.push_back(Fields(11, fields));
  }
  // The apply array is sent even when it has no rows, so the answer has four values in every test.
  return SimAnswer::Data({document, states, created, SimValue::Array(applies)});
}

/// The request's pages: (m-NumPagDoc, m-idPagina, m-PosInsert).
using PageEntry = std::tuple<int, int, int>;

/// A foreign document "Foreign.indd" of three pages open in the host, its frames carrying records
/// from elsewhere, and the ImportDocument request naming it.
class ImportDoc : public orders_test::OrderServerTest
{
 protected:
  // Prepares a request that matches the document OpenForeign opens: same file name, four page
  // entries. Tests change single fields afterwards, before they build the order.
  void SetUp() override
  {
    OrderServerTest::SetUp();
    tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
    // A fifth emplace_back would move the elements and leave earlier references dangling. No test
    // here opens more than two documents.
    open_.reserve(4); // tests keep references to the open documents
    // The request is allocated inside this context and lives as long as it does; TearDown releases
    // both.
    context_ = soap_new();
    request_ = soap_new_mkel__ImportDocument_Request(context_);
    request_->m_NombreDoc = L"Foreign.indd";
    request_->m_idInstPub = 6;
    request_->mIdObjFunc = 11;
    // Four entries that lead to three page rows in the request. Page 2 has position 5 and is
    // dropped, while page 9 is sent although the document has no such page.
    SetPages({{1, 0, 1}, {2, 0, 5}, {3, 0, 1}, {9, 0, 1}});
  }

  // Closes what the test opened before the base fixture is torn down. IsValid skips handles whose
  // document is already closed.
  void TearDown() override
  {
    for (KelDocument& document : open_)
      if (document.IsValid())
        document.Close();
    // gSOAP needs this order: soap_destroy deletes the C++ objects of the context, soap_end frees
    // its remaining data, and soap_free releases the context itself, after which nothing may use
    // it.
    soap_destroy(context_);
    soap_end(context_);
    soap_free(context_);
    OrderServerTest::TearDown();
  }

  // Replaces the request's page entries. The count is set first because the loop then fills the
  // entries through m_InfoImportDoc. The other five fields get the distinct values 4 to 8, so an
  // assertion on a sent row can tell swapped columns apart: 7 must arrive as the horizontal
  // gutter, 6 as the vertical modules and 4 as the inks.
  void SetPages(const std::vector<PageEntry>& pages)
  {
    request_->SetInfoImportDocCount(static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      mkel__InfoImportDoc* entry = request_->m_InfoImportDoc[i];
      // Assigns by position, so the order of the fields here has to match the order in PageEntry.
      std::tie(entry->m_NumPagDoc, entry->m_idPagina, entry->m_PosInsert) = pages[i];
      entry->m_nNumTintas = 4;
      entry->m_nModulosH = 5;
      entry->m_nModulosV = 6;
      entry->m_nMedianilH = 7;
      entry->m_nMedianilV = 8;
    }
  }

  /// Opens a foreign document from its own folder; its frames: EI 7 of type 100, EI 8 of type 101
  /// twice (the first tagged), each with a document value, a preview name and a snapshot.
  KelDocument& OpenForeign(const std::string& folder = "foreign")
  {
    // The file name is the same for each folder. Two calls with different folders therefore give
    // two open documents that the request's name fits equally well.
    const fs::path file = home_.Path() / folder / "Foreign.indd";
    {
      // The builder's document is written to disk and closed inside this block, so the Open below
      // reads the file back instead of meeting the builder's copy.
      hs::DocBuilder builder;
      const hs::UID spread = builder.AddSpread(3);
      builder.AddFrame(spread, {10, 10, 50, 50});
      builder.AddFrame(spread, {60, 10, 90, 50});
      builder.AddFrame(spread, {100, 10, 140, 50});
      std::filesystem::create_directories(file.parent_path());
      EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
      ZiDocument(builder.GetDocument()).Close();
    }
    KelDocument& document = open_.emplace_back();
    EXPECT_TRUE(document.Open(file.wstring(), true));
    // EXPECT_EQ does not end the function, hence the loop's own bound on frames.size(). The second
    // bound keeps the index inside the two arrays.
    std::vector<KelPageItem> frames = Frames(document);
    EXPECT_EQ(frames.size(), 3u);
    // The types lie on either side of the limit of 100. EI 8 with type 101 is announced to the
    // server as created, while EI 7 with type 100 is dropped from its frame.
    const int eis[] = {7, 8, 8};
    const int types[] = {100, 101, 101};
    for (std::size_t i = 0; i < frames.size() && i < 3; ++i) {
      frames[i].SetEiId(eis[i]);
      frames[i].SetEiType(types[i]);
      // Leftovers of another installation: the import has to replace or clear such values, and the
      // preview name and snapshot are checked to be empty afterwards.
      frames[i].SetDocumentId(333);
      frames[i].SetPreviewName(L"old.jpg");
      frames[i].SetPreviewSnapshot("snapshot");
    }
    // The tag holds the frame's EI id a second time. Renumbering 8 to 81 must reach this copy too,
    // or the tag would point to an id the document no longer has.
    frames[1].SetTagObjectType(6);
    frames[1].SetTagObjectId(8);
    return document;
  }

  static std::vector<KelPageItem> Frames(const KelDocument& document)
  {
    std::vector<KelPageItem> frames;
    document.GetPageItems(frames, true, false, true, true);
    return frames;
  }

  // Path in the repository's Temp folder under which the import keeps the document until its final
  // save. It builds the path only and creates neither folder nor file.
  fs::path TempFile(const std::string& name = "p77(00000).indd") const
  {
    return fs::path(Repository().GetTempPath()) / name;
  }

  std::vector<std::string> ProgressLines()
  {
    return host_.GetJournal().Texts("progress");
  }

  // The installed fake, kept to read the calls it recorded. The fixture does not delete it.
  FakeZelTagUtils* tags_ = nullptr;
  soap* context_ = nullptr;
  mkel__ImportDocument_Request* request_ = nullptr;
  // Holds the documents by value while tests work with references into it, which is why SetUp
  // reserves the capacity.
  std::vector<KelDocument> open_;
};

// Follows one successful import from request to saved file. The order of the checks is that of the
// data: what was sent, what became of the frames, what was written into the document's records,
// and where the files ended up.
TEST_F(ImportDoc, ForeignDocumentBecomesASystemPageDocumentInItsFolder)
{
  KelDocument& document = OpenForeign();
  // Taken before the run on purpose. The handles refer to the frames in the open document, so
  // reading them afterwards shows what the import did to those same frames.
  const std::vector<KelPageItem> frames = Frames(document);
  // A template row whose fetch the server refuses: the step ends quietly, the import goes on.
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({L"Srv900", L"Front", {{501, 300, 1, true, false}}}));
  server_.SetAnswer(kGetDocuments, SimAnswer::Error(14, L"No such document"));
  // No order has run yet, so the Temp folder is created here. The annotations file shares the stem
  // of the temporary document and must disappear together with it.
  fs::create_directories(TempFile().parent_path());
  TestTemporaryHome::WriteFile(TempFile("p77(00000).vyal"), "annotations");

  int refreshes = 0;
  // The hook captures a local variable by reference. It is unregistered right after the run, since
  // a later call would write to a variable that is gone.
  const int hook = OrderHooks::RefreshIfOpen.Register([&refreshes] { ++refreshes; });
  KelOImportDoc order(*request_, false);
  order.Run();
  OrderHooks::RefreshIfOpen.Unregister(hook);

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(refreshes, 1) << "the content palette refreshed";
  const std::vector<SimRequest> registrations = Requests(kRegisterDocPages);
  ASSERT_EQ(registrations.size(), 1u);
  // Refers into `registrations`, which has to stay alive as long as the parameters are read. The
  // sizes are asserted before anything is indexed.
  const std::vector<SimValue>& params = registrations[0].params->items;
  ASSERT_GE(params.size(), 10u);
  EXPECT_EQ(params[0].number, 1);
  EXPECT_EQ(params[1].number, 6);
  EXPECT_EQ(params[2].number, 11);
  EXPECT_EQ(params[5].text, L"Foreign.indd");
  EXPECT_EQ(params[7].number, orders_test::kOrderClientType);
  EXPECT_EQ(params[9].number, 0) << "not as template";
  // Page rows: position 5 is left out; a page the document lacks has no side.
  ASSERT_EQ(params[3].items.size(), 3u);
  // The page number stands at index 7 of the sent row, the same place it has in the rows the
  // server answers with.
  std::vector<int> numbers;
  for (const SimValue& row : params[3].items)
    numbers.push_back(static_cast<int>(row.items.at(7).number));
  EXPECT_EQ(numbers, (std::vector<int>{1, 3, 9}));
  const SimValue& first = params[3].items[0];
  EXPECT_EQ(first.items.at(1).number, 1);
  EXPECT_EQ(first.items.at(2).number, 7) << "horizontal gutter";
  EXPECT_EQ(first.items.at(5).number, 6) << "vertical modules";
  EXPECT_EQ(first.items.at(6).number, 4) << "inks";
  EXPECT_NE(first.items.at(17).kind, SimValue::Kind::Empty) << "side of an existing page";
  EXPECT_EQ(params[3].items[2].items.at(17).kind, SimValue::Kind::Empty) << "page 9 does not exist";
  // One created-EI row for EI 8 (above 100), none for EI 7.
  ASSERT_EQ(params[6].items.size(), 1u);
  // This 8 is the id that the answer's created row maps to 81.
  EXPECT_EQ(params[6].items[0].items.at(0).number, 8);

  // Frames: EI 7 dropped (the frame then takes its page's own EI), EI 8 renumbered to 81 and its
  // tagged frame retagged; records cleared.
  EXPECT_NE(frames[0].GetStoredEiId(), 7);
  EXPECT_EQ(frames[0].GetEiType(), 1) << "the page's own EI";
  // Both frames shared EI 8, so the single created row has to renumber the two of them. Their type
  // stays 101.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(frames[i].GetStoredEiId(), 81) << i;
    EXPECT_EQ(frames[i].GetEiType(), 101) << i;
  }
  EXPECT_EQ(frames[1].GetTagObjectId(), 81);
  EXPECT_EQ(frames[1].GetTagObjectType(), 6);
  for (const KelPageItem& frame : frames) {
    EXPECT_EQ(frame.GetPreviewName(), L"");
    EXPECT_EQ(frame.GetPreviewSnapshot(), "");
  }
  EXPECT_NE(tags_->Names().end(), std::find(tags_->Names().begin(), tags_->Names().end(), "ApplyTagChanges"));

  // The document's records.
  EXPECT_EQ(document.GetDocumentId(), 900);
  EXPECT_EQ(document.GetDocType(), 1);
  EXPECT_EQ(document.GetVersion(), 0);
  EXPECT_EQ(document.GetSyncValue(), 501);
  // Rows find their page through the number at index 7: the row with 1 belongs to page index 0 and
  // the row with 2 to page index 1.
  EXPECT_EQ(KelPage(document.GetPageByIndex(0)).GetPageId(), 501);
  EXPECT_EQ(KelPage(document.GetPageByIndex(1)).GetOrder(), 11);
  EXPECT_EQ(document.GetExtraEiId(81), 18);
  // Starts as false, so the check on it below proves that the call wrote the value.
  bool layout = false;
  EXPECT_TRUE(document.IsEiLayoutCheckedOut(81, layout));
  EXPECT_TRUE(layout);
  EXPECT_FALSE(document.HasEiInfo(82)) << "an EI of another document";

  // The template fetch was asked and refused; the document is saved in its folder, Temp emptied.
  EXPECT_EQ(Requests(kGetDocuments).size(), 1u);
  // Both parts come from the server's answer: the folder from id 900, and the file name from
  // "Front" plus the extension of "Foreign.indd".
  const fs::path final = fs::path(Repository().GetPaginasPath(900)) / "Front.indd";
  EXPECT_TRUE(fs::is_regular_file(final));
  std::wstring path;
  document.GetFilePath(path);
  EXPECT_EQ(fs::path(path), final);
  EXPECT_FALSE(fs::exists(TempFile()));
  EXPECT_FALSE(fs::exists(TempFile("p77(00000).vyal")));
  // The order still reports its temporary path after a successful import, although the file there
  // is gone.
  EXPECT_EQ(order.GetTempImportPath(), TempFile().wstring());
}

/// The name the document is saved under, and the template step.
struct FinalName
{
  const char* name;
  std::wstring name2;
  std::wstring name4;
  // When set, the import registers the document as a template and leaves out the whole apply step:
  // no fetch, no progress line and no marked page.
  bool asTemplate = false;
  std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the bytes of the struct.
void PrintTo(const FinalName& row, std::ostream* out)
{
  *out << row.name;
}

class ImportDocNames : public ImportDoc, public ::testing::WithParamInterface<FinalName>
{
};

// Runs one import per row and checks two things that depend on the request and the answer: the
// file name in the folder of document 900, and whether the apply row had any effect.
TEST_P(ImportDocNames, SavedUnderTheServersNameWithTheDocumentsExtension)
{
  const FinalName& param = GetParam();
  // Installed before a document is opened, so that its pages carry page data that records the
  // calls made on it.
  hs::InstallAddIn(hs::kPageBoss, IVyTransPageData::kDefaultIID,
                   [](hs::IPMUnknown* boss) { return new FakeVyTransPageData(boss); });
  KelDocument& document = OpenForeign();
  request_->m_asTemplate = param.asTemplate;
  // The apply row asks for a template as well as for adverts. With both flags on, the request's
  // as-template setting is all that can keep the step from running.
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({param.name2, param.name4, {{501, 300, 1, true, true}}}));
  server_.SetAnswer(kGetDocuments, SimAnswer::Error(14, L"No such document"));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / param.expected));
  EXPECT_EQ(Requests(kRegisterDocPages).at(0).params->items.at(9).number, param.asTemplate ? 1 : 0);
  EXPECT_EQ(Requests(kGetDocuments).size(), param.asTemplate ? 0u : 1u) << "templates fetched";
  const std::vector<std::string> progress = ProgressLines();
  const bool applied = std::any_of(progress.begin(), progress.end(), [](const std::string& line) {
    return line.find("Applying template and adverts") != std::string::npos;
  });
  EXPECT_EQ(applied, !param.asTemplate);
  // The apply row of page 501 asks for adverts: the page is marked unless as template.
  const hs::InterfacePtr<IVyTransPageData> marks(document.GetPageByIndex(0).GetUIDRef(), IVyTransPageData::kDefaultIID);
  ASSERT_TRUE(marks);
  // The cast holds because the add-in installed at the top of the test creates this very type for
  // the page data.
  const std::vector<RecordedCall>& calls = static_cast<FakeVyTransPageData*>(marks.get())->Calls();
  const bool marked = std::find(calls.begin(), calls.end(), RecordedCall{"SetFlag3", {"true"}}) != calls.end();
  EXPECT_EQ(marked, !param.asTemplate);
}

// In the second row field 4 is empty, so "Srv900" from field 2 gets the extension and gives
// "Srv900.indd". The third row is saved like the first, which shows that the template setting
// changes the apply step and not the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDocNames,
    ::testing::Values(FinalName{"Field4WithoutExtensionGetsTheDocuments", L"Srv900", L"Front", false, "Front.indd"},
                      FinalName{"EmptyField4FallsBackToField2", L"Srv900", L"", false, "Srv900.indd"},
                      FinalName{"AsTemplateAppliesNoTemplate", L"Srv900", L"Front", true, "Front.indd"}),
    [](const ::testing::TestParamInfo<FinalName>& info) { return std::string(info.param.name); });

/// An import that stops: the order's error, and whether the document stayed under its temporary file.
struct FailedImport
{
  const char* name;
  std::wstring documentName = L"Foreign.indd";
  // When true the server answers with error 61 and name2 is not used.
  bool refused = false;
  std::wstring name2 = L"Srv900";
  int code = 0;
  std::wstring text;  ///< before " The document was saved as {temp}." when saved
  // False only for the case that finds no open document: nothing is written to Temp and no
  // registration is sent.
  bool saved = true;
};

void PrintTo(const FailedImport& row, std::ostream* out)
{
  *out << row.name;
}

class ImportDocFailures : public ImportDoc, public ::testing::WithParamInterface<FailedImport>
{
};

// Checks what an import leaves behind when it stops: the code and text of the error, no refresh of
// the palette, and the document saved and open under its temporary path if the import had come
// that far.
TEST_P(ImportDocFailures, EndWithTheErrorAndTheDocumentKept)
{
  const FailedImport& param = GetParam();
  KelDocument& document = OpenForeign();
  request_->m_NombreDoc = param.documentName;
  // Field 4 is empty, so name2 decides the file name. "../x" gets the document's extension and is
  // refused as "../x.indd", the form quoted in the error text.
  server_.SetAnswer(kRegisterDocPages, param.refused ? SimAnswer::Error(61, L"Document name taken")
                                                     : RegistrationAnswer({param.name2, L"", {}}));

  int refreshes = 0;
  const int hook = OrderHooks::RefreshIfOpen.Register([&refreshes] { ++refreshes; });
  KelOImportDoc order(*request_, false);
  order.Run();
  OrderHooks::RefreshIfOpen.Unregister(hook);

  EXPECT_EQ(order.GetErrorCode(), param.code);
  EXPECT_EQ(refreshes, 0);
  EXPECT_FALSE(order.IsErrorShown());
  // Rebuilds the expected text. The refused registration gives "Document name taken The document
  // was saved as <temporary path>." and the case without a matching document leaves both parts
  // empty, so its error has a code but no text.
  const std::wstring where = param.saved ? L"The document was saved as " + TempFile().wstring() + L"." : L"";
  EXPECT_EQ(order.GetErrorText(), param.text.empty() ? where : param.text + L" " + where);
  // The temporary file and the registration go together: an import that reaches the server has
  // saved the document first.
  EXPECT_EQ(Requests(kRegisterDocPages).size(), param.saved ? 1u : 0u);
  EXPECT_EQ(fs::exists(TempFile()), param.saved);
  if (param.saved) {
    std::wstring path;
    document.GetFilePath(path);
    EXPECT_EQ(fs::path(path), TempFile()) << "the document lives under its temporary file";
  }
  // A stopped import must not create the folder of document 900, although in the case of the
  // refused name the server had already given that id.
  EXPECT_FALSE(fs::exists(fs::path(GetLocalDataFolder(L"ana")) / "Paginas" / "900"));
  EXPECT_FALSE(fs::exists(home_.Path() / "Zel-LOCAL" / "x.indd"));
}

// The three rows stop at successive points: before the registration because no open document
// matches, at the registration itself, and after it when the received name is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportDocFailures,
    ::testing::Values(
        FailedImport{"NoDocumentOfThatName", L"Other.indd", false, L"", 9, L"", false},
        FailedImport{"RefusedRegistrationCarriesTheServersError", L"Foreign.indd", true, L"", 61, L"Document name taken"},
        FailedImport{"UnsafeServerNameIsRefused", L"Foreign.indd", false, L"../x", 36,
                     L"Invalid file name received from the server: ../x.indd"}),
    [](const ::testing::TestParamInfo<FailedImport>& info) { return std::string(info.param.name); });

// The first refused import leaves its document open under p77(00000).indd. That name is then
// taken, so the second import must choose p77(00000)-1.indd and leave the earlier file alone.
TEST_F(ImportDoc, SecondFailedImportKeepsTheFirstTemporaryFile)
{
  OpenForeign("one");
  server_.SetAnswer(kRegisterDocPages, SimAnswer::Error(61, L"Document name taken"));

  KelOImportDoc first(*request_, false);
  first.Run();
  OpenForeign("two"); // the first is now named after its temporary file
  KelOImportDoc second(*request_, false);
  second.Run();

  EXPECT_EQ(first.GetTempImportPath(), TempFile().wstring());
  EXPECT_EQ(second.GetTempImportPath(), TempFile("p77(00000)-1.indd").wstring());
  EXPECT_TRUE(fs::exists(TempFile()));
  EXPECT_TRUE(fs::exists(TempFile("p77(00000)-1.indd")));
}

TEST_F(ImportDoc, OfTwoDocumentsOfThatNameTheFirstIsImported)
{
  KelDocument& first = OpenForeign("one");
  KelDocument& second = OpenForeign("two");
  // The empty braces give a default Registration: the names Srv900 and Front, no apply rows and no
  // adverts.
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({}));

  // Built through the handler instead of directly, so the kind and the notification setting that
  // the handler gives the order are checked as well.
  const auto order = KelImportDocumentHandler::BuildOrder(*request_);
  EXPECT_EQ(order->GetKind(), KelOrden::kImportDoc);
  EXPECT_TRUE(order->IsNotifyOnDone());
  order->Run();

  EXPECT_FALSE(order->HasError()) << order->GetErrorText();
  EXPECT_EQ(first.GetDocumentId(), 900);
  // An id of 0 shows that the second document was not touched.
  EXPECT_EQ(second.GetDocumentId(), 0);
}

// Lets a template be fetched for real. A small document is written to disk, served as the answer
// to the fetch, and must end up as one template frame on page 501, while page 502, which has no
// apply row, keeps what the registration gave it.
TEST_F(ImportDoc, FetchedTemplateReplacesThePagesTemplateItemsAndOrder)
{
  // A close goes ahead only on a document with transient data.
  hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                   [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
  // Template document 300: one page with one template frame.
  const fs::path templateFile = home_.Path() / "server-files" / "template.indd";
  {
    hs::DocBuilder builder;
    const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {200, 200, 260, 240});
    // The type and the template flag are set before WriteFile because the server hands out the
    // bytes of that file; what is set later would not reach the import.
    KelDocument templateDocument(builder.GetDocument());
    templateDocument.SetDocType(1);
    templateDocument.SaveDocData();
    KelPageItem(hs::UIDRef(builder.GetDocument().GetDataBase(), frame)).SetTemplate(true);
    fs::create_directories(templateFile.parent_path());
    ASSERT_TRUE(builder.WriteFile(hs::IDFile(templateFile)));
    templateDocument.Close();
  }
  // The file value names its content as "t.indd:" followed by the byte count, so the size has to
  // be taken from the bytes that are sent.
  const std::string bytes = ReadBytes(templateFile);
  const SimValue file = SimValue::File("DocumentFile", "t.indd:" + std::to_string(bytes.size()), bytes, L"t.indd");
  std::vector<SimValue> row = {SimValue::Int(300), SimValue::Int(1), file};
  for (const int value : {0, 0, 72, 1000, 0})
    row.push_back(SimValue::Int(value));
  // Two arrays: the first holds the single row of document 300, the second is empty.
  server_.SetAnswer(kGetDocuments, SimAnswer::Data({SimValue::Array({SimValue::Array(row)}), SimValue::Array({})}));
  KelDocument& document = OpenForeign();
  // The registration's page row gives page 501 the order 10, and the 3 of this apply row replaces
  // it.
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({L"Srv900", L"Front", {{501, 300, 3, true, false}}}));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> fetches = Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u);
  const KelPage first(document.GetPageByIndex(0));
  std::vector<KelPageItem> items;
  first.GetItems(items, false, false, true, false);
  // The foreign document's frames are not marked as template, so a count of 1 means the template's
  // frame was copied, and copied once.
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const KelPageItem& item) { return item.IsTemplate(); }), 1)
      << "the template's frame copied onto page 501";
  EXPECT_EQ(first.GetOrder(), 3) << "the template page's order";
  EXPECT_EQ(KelPage(document.GetPageByIndex(1)).GetOrder(), 11) << "no apply row";
  EXPECT_FALSE(KelDocument::FindOpenDocument(300, 1).IsValid()) << "the template is closed";
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / "Front.indd"));
}

// A refused fetch must not stop the import. The trace it leaves is a line in the log; the document
// is saved under its final name and the temporary file is removed as usual.
TEST_F(ImportDoc, RefusedTemplateFetchIsLeftOutAndTheImportCompletes)
{
  server_.SetAnswer(kGetDocuments, SimAnswer::Error(14, L"No such file"));
  OpenForeign();
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({L"Srv900", L"Front", {{501, 300, 3, true, false}}}));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(Requests(kGetDocuments).size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / "Front.indd"));
  EXPECT_FALSE(fs::exists(TempFile()));
  const std::string logs = server_call_test::ReadLogs(LogFolder());
  EXPECT_NE(logs.find("import: templates and adverts left out"), std::string::npos) << logs;
}

TEST_F(ImportDoc, PagesOfAUnitOfTypeOneAreSortedByOrder)
{
  // The document's unit (4) is of type 1.
  std::vector<SimValue> unit{SimValue::Int(4), SimValue::String(L"Diario"), SimValue::Int(102), SimValue::Int(1)};
  // Pads the unit row with twelve zeros to sixteen elements; the first four were set above.
  for (int element = 4; element <= 15; ++element)
    unit.push_back(SimValue::Int(0));
  server_.SetAnswer(kGetCE, SimAnswer::Data({SimValue::Array({SimValue::Array(unit)})}));
  // The document's unit is transient data; this one answers unit 4.
  hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID, [](hs::IPMUnknown* boss) {
    auto* data = new FakeVyTransDocData(boss);
    // Has to equal the first element of the unit row, or the unit in the answer would not be the
    // document's.
    data->getCeIdAnswer = 4;
    return data;
  });
  KelDocument& document = OpenForeign();
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({}));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  // The builder's first page and the foreign spread's third page have no record (order 0).
  std::vector<KelPage> pages;
  // The pages are read in document order, so the two lists below show their new positions. Pages
  // without a record have order 0 and come before 10 and 11; the ids show that the records moved
  // along with their pages.
  document.GetPages(pages);
  std::vector<int> orders;
  std::vector<int> ids;
  for (const KelPage& page : pages) {
    orders.push_back(page.GetOrder());
    ids.push_back(page.GetPageId());
  }
  EXPECT_EQ(orders, (std::vector<int>{0, 0, 10, 11}));
  EXPECT_EQ(ids, (std::vector<int>{0, 0, 501, 502}));
  EXPECT_EQ(Requests(kGetCE).size(), 1u);
}

TEST_F(ImportDoc, AdvertsArePlacedOnTheGridOfTheirPageOnly)
{
  KelDocument& document = OpenForeign();
  Registration registration;
  // Neither row applies a template. Both carry the same two adverts, but only the row of page 501
  // asks to place them.
  registration.applies = {{501, 0, 0, false, true}, {502, 0, 0, false, false}};
  // Advert 40 takes the module at column 0, row 0, and advert 41 the one at column 1, row 1, each
  // a single module in size.
  registration.adverts = {{40, 0, 0, 1, 1}, {41, 1, 1, 1, 1}};
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer(registration));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  // Collects the items of type 1 on a page, keyed by advert id, with their bounds as left, top,
  // width and height. An item without bounds is left out, so the size of the map counts adverts
  // that really have a place.
  const auto advertsOf = [&document](int index) {
    std::vector<KelPageItem> items;
    KelPage(document.GetPageByIndex(index)).GetItems(items, true, true, true, true);
    std::map<int, std::array<double, 4>> adverts;
    for (const KelPageItem& item : items) {
      std::array<double, 4> bounds{};
      if (item.GetType() == 1 && item.GetBounds(bounds[0], bounds[1], bounds[2], bounds[3]))
        adverts[item.GetId()] = bounds;
    }
    return adverts;
  };
  const std::map<int, std::array<double, 4>> placed = advertsOf(0);
  ASSERT_EQ(placed.size(), 2u);
  ASSERT_TRUE(placed.count(40) && placed.count(41));
  const auto& [left, top, width, height] = placed.at(40);
  // Checked first because the comparisons below would also hold for two adverts of size zero on
  // the same spot.
  EXPECT_GT(width, 0.0);
  EXPECT_GT(height, 0.0);
  // Without gutters the second advert starts one module right and one module down.
  EXPECT_NEAR(placed.at(41)[0], left + width, 1e-4);
  EXPECT_NEAR(placed.at(41)[1], top + height, 1e-4);
  EXPECT_NEAR(placed.at(41)[2], width, 1e-4);
  EXPECT_NEAR(placed.at(41)[3], height, 1e-4);
  EXPECT_TRUE(advertsOf(1).empty()) << "the row of page 502 places no adverts";
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / "Front.indd"));
}

// The editor document is made in two calls. The creation sends the id 900 that the registration
// returned, and its answer gives the id 950 under which the upload must follow.
TEST_F(ImportDoc, EditorDocumentIsCreatedForTheImportedDocumentWhenAsked)
{
  EnsureXercesInitialised(); // the plug-in's start-up does this
  OpenForeign();
  request_->m_createZelEditorDocument = true;
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({}));
  server_.SetAnswer(kCreateEditorDocument, SimAnswer::Data({SimValue::Int(950), SimValue::Int(4)}));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  const std::vector<SimRequest> creates = Requests(kCreateEditorDocument);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].params->items.at(0).number, 900) << "the server's id of the imported document";
  const std::vector<SimRequest> uploads = Requests(kUploadEditorDocument);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].params->items.at(0).number, 950);
  const std::vector<std::string> progress = ProgressLines();
  // Looks for a single progress line that has both the task's name and the digit 4.
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const std::string& line) {
    return line.find("Import Document") != std::string::npos && line.find('4') != std::string::npos;
  })) << ::testing::PrintToString(progress) << " (four tasks)";
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const std::string& line) {
    return line.find("Creating ZelEditor document") != std::string::npos;
  }));
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / "Front.indd"));
  EXPECT_FALSE(fs::exists(TempFile()));
}

/// The editor document refused at its creation or at its upload: the import stands.
struct EditorRefusal
{
  const char* name;
  bool createRefused;
  // Uploads expected to reach the server: 0 when the creation is refused, since there is then no
  // editor document to upload to, and 1 when the upload itself is refused.
  std::size_t uploads;
  int code;
};

class ImportDocEditorRefused : public ImportDoc, public ::testing::WithParamInterface<EditorRefusal>
{
};

// A refused editor document is reported and logged but does not become the order's error. The
// imported document is still saved in its folder and the temporary file removed.
TEST_P(ImportDocEditorRefused, ImportStandsWithTheRefusalShownAndLogged)
{
  const EditorRefusal& param = GetParam();
  EnsureXercesInitialised(); // the plug-in's start-up does this
  OpenForeign();
  request_->m_createZelEditorDocument = true;
  server_.SetAnswer(kRegisterDocPages, RegistrationAnswer({}));
  server_.SetAnswer(kCreateEditorDocument, param.createRefused
                                               ? SimAnswer::Error(param.code, L"Editor refused")
                                               : SimAnswer::Data({SimValue::Int(950), SimValue::Int(4)}));
  // Set in both cases. When the creation is refused, this answer must stay unused, which the
  // expected upload count of 0 confirms.
  server_.SetAnswer(kUploadEditorDocument, SimAnswer::Error(param.code, L"Editor refused"));

  KelOImportDoc order(*request_, false);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(Requests(kCreateEditorDocument).size(), 1u);
  EXPECT_EQ(Requests(kUploadEditorDocument).size(), param.uploads);
  const std::vector<server_call_test::Report> reports = reporter_.Reports();
  ASSERT_EQ(reports.size(), 1u) << "the refusal is shown to the user";
  EXPECT_EQ(reports[0].code, param.code);
  EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetPaginasPath(900)) / "Front.indd"));
  EXPECT_FALSE(fs::exists(TempFile()));
  const std::string logs = server_call_test::ReadLogs(LogFolder());
  EXPECT_NE(logs.find("import: document 900 has no related editor document"), std::string::npos) << logs;
}

// The two codes differ, so the report shows which of the calls was refused.
INSTANTIATE_TEST_SUITE_P(Cases, ImportDocEditorRefused,
                         ::testing::Values(EditorRefusal{"CreateRefused", true, 0, 71},
                                           EditorRefusal{"UploadRefused", false, 1, 72}),
                         [](const ::testing::TestParamInfo<EditorRefusal>& info) { return std::string(info.param.name); });

} // namespace import_doc_test
