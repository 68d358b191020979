// The engine's page commands (202 creates document pages, 208 applies page rows) run by the idle
// task against the simulated server's document store: each case checks the response, the requests
// the server received and the document versions the store keeps.

#include "InDesignModel/ContentManager/DocFromServerTestSupport.h"
#include "ZelIDEngine/Commands/EngineCommandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "session/ZelClientConfig.h"
#include "soap/Commands/SCApplyDocPages.h"
#include "soap/Commands/SCCreateDocPages.h"
#include "soap/Commands/SDDocPageAd.h"
#include "soap/Commands/SDReplaceTag.h"
#include "soapH.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"

namespace {

using namespace doc_from_server_test;

constexpr int kSync = 53;
// Request code of a check-in. The cases count it in the server's journal to tell whether a
// document went back to the store.
constexpr int kPut = 180;

// The store: page document 7 with pages 501 (right), 502 (left), 503 (right), their order values
// their numbers; 501 holds an old template frame (box 21) and a tag frame, 502 a tag frame and a
// frame without the tag mark. Template 2101 has four pages (right, left, right, left), template
// 2102 one right-hand page; each template page holds one template frame with tag words, whose
// width (20 points per page index, from 20) tells which page it is. Virtual path 55 is an advert
// image.
constexpr int kTarget = 7;
constexpr int kFourPages = 2101;
constexpr int kRightOnly = 2102;
// The document the store registers next.
constexpr int kRegistered = 2103;
// Not zero, so that the journal can tell a request sent inside the command's transaction (41) from
// one sent outside it (0).
constexpr int kTransaction = 41;
// Put into the request's list by both builders. The cases look for it again in list 4 of the put
// and in list 7 of the target's fetch, which shows that the engine passed it on.
constexpr int kForwarded = 9001;

// One advert of a page row. MakeRow copies the members in this order to fields 0 to 6, and the
// cases fill them by position, so a new member belongs at the end. Column and row count from 0.
struct AdSpec
{
  int advertId = 0;
  int column = 0;
  int row = 0;
  int columns = 1;
  int rows = 1;
  std::wstring registration;
  int virtualPathId = 0;
};

// One page row as the cases write it. Members left off at the end keep their defaults, so {3101,
// 2101, 2} neither applies a template nor places adverts.
struct RowSpec
{
  int pageId = 0;
  int templateId = 0;
  // Becomes the order value of a new page. Its parity picks the side of the template page: odd
  // needs a right-hand page, even a left-hand one.
  int number = 0;
  bool applyTemplate = false;
  bool placeAds = false;
  std::vector<std::pair<std::wstring, std::wstring>> tags = {};
  std::vector<AdSpec> ads = {};
};

// A page row with its nested lists of tag replacements and adverts.
class PageRowWriter : public SDApplyDocPage
{
public:
  using SoapData::AppendListRow;
  using SoapData::GetOrCreateList;
};

// Turns a spec into the row both requests carry. The fields are set by index, so the numbers here
// must match the places the command reads.
SDApplyDocPage MakeRow(const RowSpec& spec)
{
  PageRowWriter row;
  row.SetIntField0(spec.pageId);
  row.SetIntField1(spec.templateId);
  row.SetIntField2(spec.number);
  // Called ahead of the loop, so it also runs for a spec without tags. List 4 is handled the same
  // way for adverts.
  row.GetOrCreateList(3);
  for (const auto& [word, replacement] : spec.tags) {
    SDReplaceTag tag;
    tag.SetStringField0(word);
    tag.SetStringField1(replacement);
    row.AppendListRow(3, tag);
  }
  row.GetOrCreateList(4);
  for (const AdSpec& advert : spec.ads) {
    SDDocPageAd ad;
    ad.SetIntField0(advert.advertId);
    ad.SetIntField1(advert.column);
    ad.SetIntField2(advert.row);
    ad.SetIntField3(advert.columns);
    ad.SetIntField4(advert.rows);
    ad.SetStringField5(advert.registration);
    ad.SetIntField6(advert.virtualPathId);
    row.AppendListRow(4, ad);
  }
  row.SetBoolField5(spec.applyTemplate);
  row.SetBoolField6(spec.placeAds);
  // The advert grid: two rows and two columns, no gutters.
  row.SetIntField7(2);
  row.SetIntField8(2);
  row.SetIntField9(0);
  row.SetIntField10(0);
  return row;
}

// What a page shows once the document is reopened.
struct PageSeen
{
  int pageId = 0;
  // 2 is a right-hand page and 3 a left-hand one, as pages 501 and 502 of the target show.
  int side = 0;
  int order = 0;
  // Width of its first frame: which template page it was copied from (0 without a frame).
  int frameWidth = 0;
};

// Lists the pages in the order the document gives them, not sorted by order value, so the checks
// see their place in the file as well.
std::vector<PageSeen> PagesOf(const KelDocument& document)
{
  std::vector<KelPage> pages;
  document.GetPages(pages);
  std::vector<PageSeen> seen;
  for (const KelPage& page : pages) {
    std::vector<KelPageItem> items;
    page.GetItems(items, false, false, false, false);
    double width = 0;
    double height = 0;
    // front() on an empty vector is undefined, so a page without frames skips the call and keeps
    // width 0.
    if (!items.empty())
      items.front().GetBoundsSize(width, height);
    // Adding 0.5 before the cast rounds to the nearest point: a width stored as 39.9999 counts as
    // 40, where the bare cast would give 39.
    seen.push_back({page.GetPageId(), page.GetPageSide(), page.GetOrder(), static_cast<int>(width + 0.5)});
  }
  return seen;
}

// The (page id, flag 1, flag 2, flag 3) of each SDEngineSyncPage row of a check-in.
std::vector<std::vector<int>> SyncFlags(const SimStoredDocument::Put& put)
{
  std::vector<std::vector<int>> rows;
  for (const SimValue& row : put.syncPages) {
    std::vector<int> values;
    // A row with fewer than four items gives a shorter vector, which then fails the comparison in
    // the case instead of being read past its end.
    for (std::size_t i = 0; i < 4 && i < row.items.size(); ++i)
      values.push_back(static_cast<int>(row.items[i].number));
    rows.push_back(values);
  }
  return rows;
}

bool HasDocumentFile(const SimStoredDocument::Put& put)
{
  return std::any_of(put.attachments.begin(), put.attachments.end(),
                     [](const SimAttachment& attachment) { return attachment.type == "DocumentoInDesign"; });
}

// Declared ahead because the callbacks of PageCommandCase take the fixture by reference, while the
// fixture needs the complete PageCommandCase for its parameter.
class PageCommandsTest;

// One row of the table. SetUp reads engineMode, then the test body calls arrange, request and,
// after the command has run and its response was checked, check.
struct PageCommandCase
{
  const char* name;
  // Written to the client configuration by SetUp. With true the engine fetches the pages or the
  // target itself; with false it works on what the user already has open.
  bool engineMode;
  // Builds the request (the heap request the command borrows).
  std::function<std::unique_ptr<SoapCommand>(PageCommandsTest&)> request;
  // The response's error text; empty: the command succeeds.
  std::string error;
  std::function<void(PageCommandsTest&)> check;
  // Runs once the store is filled and before the request is built. It stands last with an empty
  // default, so a case that needs no preparation leaves it off.
  std::function<void(PageCommandsTest&)> arrange = {};
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, it
// would fall back to dumping the bytes of the struct.
void PrintTo(const PageCommandCase& row, std::ostream* out)
{
  *out << row.name;
}

// The fixture of all cases. Its members are public because the lambdas of the table and
// CheckNewDocument are not members and reach them through a reference.
class PageCommandsTest : public DocFromServerTest, public ::testing::WithParamInterface<PageCommandCase>
{
public:
  using DocFromServerTest::Repository;
  using DocFromServerTest::server_;

  // The base class goes first, since the steps below use its home folder. A failed ASSERT here
  // makes GoogleTest skip the test body but still call TearDown.
  void SetUp() override
  {
    DocFromServerTest::SetUp();
    // Appends, so the settings already in the file stay. The temporary stream is closed at the end
    // of the statement, so the text is on disk before the next line asks for the configuration.
    std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app)
        << "[ZelENGINE]\nEngineMode=" << (GetParam().engineMode ? "true" : "false") << "\n";
    // Stops the case if the setting was not picked up; otherwise it would run in the wrong mode
    // and fail in places that do not point to the cause.
    ASSERT_EQ(ZelClientConfig::GetInstance().GetEngineMode(), GetParam().engineMode);
    {
      SimDocFixture target;
      // The fixture starts with one page, so a spread of two makes the three pages 501, 502 and
      // 503.
      target.AddSpread(2);
      // The rectangle is left, top, right, bottom: {40, 100, 200, 200} shows in a listing as
      // at=40,100 with size 160 by 100. The second braces hold the box id, the template mark and
      // the tag mark.
      ASSERT_TRUE(target.AddFrame(0, {40, 100, 200, 200}, {21, true, false}).IsValid());
      ASSERT_TRUE(target.AddTextFrame(0, {20, 20, 300, 80}, "Hola [NOMBRE]", {11, false, true}).IsValid());
      ASSERT_TRUE(target.AddTextFrame(1, {20, 20, 300, 80}, "Hola [NOMBRE]", {12, false, true}).IsValid());
      // Holds the same tag word as box 12 but without the tag mark, so the listings can show that
      // only marked frames have their words replaced.
      ASSERT_TRUE(target.AddTextFrame(1, {20, 300, 300, 340}, "Sin marca [NOMBRE]", {13, false, false}).IsValid());
      const std::vector<hs::UID> pages = target.Builder().GetPages();
      // Gives the pages the orders 1, 2 and 3. This has to come before Store, because the listings
      // read the order from the stored file.
      for (std::size_t i = 0; i < pages.size(); ++i)
        KelPage(hs::UIDRef(target.Builder().GetDataBase(), pages[i])).SetOrder(static_cast<int>(i) + 1);
      SimStoredDocument header;
      header.documentId = kTarget;
      header.fileName = L"seven.hsd";
      header.pages = {{501}, {502}, {503}};
      ASSERT_TRUE(target.Store(store_, header));
    }
    // The first page plus spreads of two and one pages gives 1 + 2 + 1 = 4 pages. The empty list
    // below leaves template 2102 with its first, right-hand page only.
    ASSERT_TRUE(AddTemplate(kFourPages, {2, 1}));
    ASSERT_TRUE(AddTemplate(kRightOnly, {}));
    const std::string advert = SimAdvertImage::Png(10, 5, "red");
    ASSERT_FALSE(advert.empty());
    store_.AddVirtualPathFile(55, L"anuncio.png", advert);
    store_.Attach(server_);
  }

  void TearDown() override
  {
    // Detached before anything else is torn down: store_ belongs to this class and is destroyed
    // before the base class's server_, which would otherwise be left pointing at it.
    server_.SetStore(nullptr);
    DocFromServerTest::TearDown();
  }

  // A facing template: the first page, then spreads of the given page counts, a marked frame on
  // each page.
  bool AddTemplate(int documentId, const std::vector<int>& spreads)
  {
    SimDocFixture fixture;
    for (const int pages : spreads)
      fixture.AddSpread(pages);
    for (int i = 0; i < fixture.PageCount(); ++i) {
      // The left edge is 10, so the width is 20 * (i + 1): page index 0 ends at 30 and is 20 wide,
      // index 3 ends at 90 and is 80 wide. CheckNewDocument reads these widths to tell the
      // template pages apart.
      const double right = 10 + 20.0 * (i + 1);
      if (!fixture.AddTextFrame(i, {10, 10, right, 60}, "Cabecera [NOMBRE]", {30 + i, true, true}).IsValid())
        return false;
    }
    SimStoredDocument header;
    header.documentId = documentId;
    header.fileName = L"template-" + std::to_wstring(documentId) + L".hsd";
    return fixture.Store(store_, header);
  }

  // Keeps the three parts of the reply that the test body compares. The data items are not looked
  // at for page commands.
  void RunCommand(SoapCommand& request)
  {
    const engine_command_test::EngineCommandReply reply = engine_command_test::RunEngineCommand(request, kTransaction);
    errorCode_ = reply.errorCode;
    errorText_ = reply.errorText;
    infoItems_ = reply.infoItems;
  }

  // The stored version, opened in the host (closed by the test).
  KelDocument Reopen(int documentId, int version)
  {
    fs::create_directories(Scratch());
    // The name holds id and version, so a version still open in the host is not overwritten when
    // another one is reopened.
    const fs::path path = Scratch() / ("version-" + std::to_string(documentId) + "-" + std::to_string(version) + ".hsd");
    KelDocument document;
    // Open is not tried when writing failed. ADD_FAILURE is used because the ASSERT macros return
    // without a value and do not compile in a function that returns one; the caller gets the
    // document even after a failure.
    if (!store_.WriteVersion(documentId, version, path) || !document.Open(path.wstring(), false))
      ADD_FAILURE() << "version " << version << " of document " << documentId << " does not open";
    return document;
  }

  // The listing of a stored version: pages and their frames.
  std::string Listing(int documentId, int version)
  {
    fs::create_directories(Scratch());
    // One file name for all listings: each call overwrites the last, since only the text is kept.
    const fs::path path = Scratch() / "listed.hsd";
    SimDocListing listing;
    if (!store_.WriteVersion(documentId, version, path) || !listing.List(path))
      ADD_FAILURE() << "version " << version << " of document " << documentId << " does not list";
    return listing.Text();
  }

  std::vector<SimRequest> Requests(int code) { return engine_command_test::RequestsOfCode(server_.Journal(), code); }

  static bool IsOpen(int documentId) { return KelDocument::FindOpenDocument(documentId, 1).IsValid(); }

  // The names in the login's Temp folder.
  std::vector<std::string> TempNames() const
  {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Repository().GetTempPath()))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives the entries in no set order, so they are sorted to compare equal
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Its folder lies under the base class's home_, which is already constructed when this
  // initializer runs.
  SimDocStore store_{home_.Path() / "store"};
  int errorCode_ = 0;
  std::wstring errorText_;
  int infoItems_ = 0;
};

// An annotation side file waiting beside the first new document's name ("newdoc-1.indd").
void AddSideFileOfFirstNewDocument(PageCommandsTest& test)
{
  // The side file alone does not make the name taken: the new document is still called
  // newdoc-1.indd, and the cases then expect this file to be gone.
  std::ofstream(fs::path(test.Repository().GetTempPath()) / "newdoc-1.vyal") << "side";
}

// Document id 0 asks for a new document; another id names the stored document the rows are for.
std::unique_ptr<SoapCommand> CreateRequest(int documentId, const std::vector<RowSpec>& rows)
{
  auto request = std::make_unique<SCCreateDocPages>();
  request->SetIntParam0(documentId);
  for (const RowSpec& spec : rows) {
    SDApplyDocPage row = MakeRow(spec);
    request->AddApplyDocPage(row);
  }
  request->AddIntParam2(kForwarded);
  // This value and the 12 below come back as int parameters 1 and 2 of the registration, where
  // CheckNewDocument looks for them.
  request->SetIntParam3(4101);
  request->SetIntParam4(12);
  request->SetIntParam5(0);
  request->SetIntParam6(0);
  request->SetBoolParam7(false);
  return request;
}

// The two page ids turn on the order rule: with 501 and 503, page 503 is moved in front of 501.
// The cases that do not want it pass 0 for both.
std::unique_ptr<SoapCommand> ApplyRequest(const std::vector<RowSpec>& rows, int pageIdA, int pageIdB)
{
  auto request = std::make_unique<SCApplyDocPages>();
  for (const RowSpec& spec : rows) {
    SDApplyDocPage row = MakeRow(spec);
    request->AddApplyDocPage(row);
  }
  request->AddIntParam1(kForwarded);
  request->SetIntParam2(pageIdA);
  request->SetIntParam3(pageIdB);
  return request;
}

// Checks of a new document made from template 2101 for the rows 3101 (2), 3102 (3), 3103 (5):
// the right page before the first left one went, 3101 and 3102 took the copy's next pages, the
// copy's last page (left) did not fit 3103 (odd), which took a copy of the template's first page.
// `fileName` is the name of the new document's file in Temp; `kept` the file already there.
void CheckNewDocument(PageCommandsTest& test, const std::wstring& fileName, const std::string& kept = {})
{
  // A failed ASSERT leaves only this function, so checks that a case makes after the call still
  // run. Three rows name the template, yet one fetch is expected.
  const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u) << "only the template is fetched";
  EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kFourPages});
  EXPECT_EQ(fetches[0].transactionId, 0) << "the templates are fetched outside the transaction";
  const std::vector<SimRequest> registrations = test.Requests(kRegister);
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].transactionId, kTransaction);
  EXPECT_TRUE(registrations[0].nonOwnedTransaction);
  EXPECT_EQ(registrations[0].IntParam(1), 4101);
  EXPECT_EQ(registrations[0].IntParam(2), 12);
  EXPECT_EQ(registrations[0].StringParam(5), fileName);
  std::vector<int> registeredIds;
  for (const SimValue& row : registrations[0].params->items[3].items)
    registeredIds.push_back(static_cast<int>(row.items.at(0).number));
  EXPECT_EQ(registeredIds, (std::vector<int>{3101, 3102, 3103})) << "the rows' pages in order";
  const std::vector<SimRequest> puts = test.Requests(kPut);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].transactionId, kTransaction);
  EXPECT_EQ(IntList(puts[0], 4), std::vector<int>{kForwarded});
  EXPECT_EQ(test.Requests(kUndo).size(), 0u);

  // value() throws when the store has no such document, which ends the case with a failure instead
  // of reading an empty result.
  const SimStoredDocument stored = test.store_.Document(kRegistered).value();
  EXPECT_EQ(stored.fileName, fileName);
  EXPECT_EQ(stored.version, 1);
  EXPECT_FALSE(stored.checkedOut) << "the engine does not keep the document";
  ASSERT_EQ(stored.puts.size(), 1u);
  EXPECT_TRUE(HasDocumentFile(stored.puts[0])) << "the put carries the imported document";
  // Index 2 is the second flag, because the page id comes first in each row.
  for (const std::vector<int>& flags : SyncFlags(stored.puts[0]))
    EXPECT_EQ(flags.at(2), 1) << "each page got its order from the server";

  // Read back from the store's own file, so the checks cover what was saved and not what the
  // engine had in memory.
  KelDocument reopened = test.Reopen(kRegistered, 1);
  const std::vector<PageSeen> pages = PagesOf(reopened);
  ASSERT_EQ(pages.size(), 3u);
  // The orders are the numbers of the rows, with the gap between 3 and 5 kept, and not the places
  // 1 to 3.
  EXPECT_EQ((std::vector<int>{pages[0].order, pages[1].order, pages[2].order}), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ((std::vector<int>{pages[0].frameWidth, pages[1].frameWidth, pages[2].frameWidth}),
            (std::vector<int>{40, 60, 20}))
      << "template pages 2 and 3 from the copy, page 1 copied for the last row";
  // The side follows the place in the file and not the order value: the page with order 2 stands
  // first and is a right-hand page, then come a left and a right one.
  EXPECT_EQ((std::vector<int>{pages[0].side, pages[1].side, pages[2].side}), (std::vector<int>{2, 3, 2}));
  // Closed before the checks for open documents below, so that the test's own copy is not taken
  // for one the engine left open.
  reopened.Close();

  EXPECT_FALSE(PageCommandsTest::IsOpen(kFourPages)) << "the template was closed";
  EXPECT_FALSE(PageCommandsTest::IsOpen(kRegistered)) << "the engine closed the checked-in document";
  for (const std::string& name : test.TempNames()) {
    // rfind with position 0 tests for a prefix. Other files in Temp are let through; only new
    // documents and side files count as left over.
    const bool newDocumentFile = name.rfind("newdoc-", 0) == 0 || name.find(".vyal") != std::string::npos;
    EXPECT_TRUE(!newDocumentFile || name == kept) << name << " left in Temp";
  }
}

// Each row gives name, mode, request, expected error, check and, if needed, arrange. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
const PageCommandCase kPageCommandCases[] = {
    {"CreateNewDocumentFromTheCopyAndTheTemplate", true,
     [](PageCommandsTest&) {
       return CreateRequest(0, {{3101, kFourPages, 2}, {3102, kFourPages, 3}, {3103, kFourPages, 5}});
     },
     "",
     [](PageCommandsTest& test) { CheckNewDocument(test, L"newdoc-1.indd"); }, AddSideFileOfFirstNewDocument},
    {"CreateNewDocumentSkipsANameInUse", true,
     [](PageCommandsTest&) {
       return CreateRequest(0, {{3101, kFourPages, 2}, {3102, kFourPages, 3}, {3103, kFourPages, 5}});
     },
     "",
     [](PageCommandsTest& test) {
       // The file made by arrange takes the first name, so the new document goes on to number 2
       // and newdoc-1.indd is the one file allowed to stay.
       CheckNewDocument(test, L"newdoc-2.indd", "newdoc-1.indd");
       const std::vector<std::string> names = test.TempNames();
       EXPECT_NE(std::find(names.begin(), names.end(), "newdoc-1.indd"), names.end()) << "the file in use stays";
     },
     [](PageCommandsTest& test) {
       std::ofstream(fs::path(test.Repository().GetTempPath()) / "newdoc-1.indd") << "in use";
     }},
    {"CreateNewDocumentFailingLaterIsClosedAndDeleted", true,
     [](PageCommandsTest&) { return CreateRequest(0, {{3101, kFourPages, 1}, {3102, kRightOnly, 2}}); },
     "template page not found",
     [](PageCommandsTest& test) {
       // Row 3102 has the even number 2 and so needs a left-hand page, but template 2102 has a
       // right-hand one only. The command stops before it registers or puts anything.
       EXPECT_EQ(test.server_.Journal().CountForCode(kRegister), 0);
       EXPECT_EQ(test.server_.Journal().CountForCode(kPut), 0);
       EXPECT_EQ(test.server_.Journal().CountForCode(kUndo), 0) << "nothing of the server's was fetched to work on";
       // Temp must be empty as a whole, so this also covers the side file that arrange put there.
       EXPECT_EQ(test.TempNames(), std::vector<std::string>{}) << "the copy and its side file were deleted";
       std::vector<ZiDocument> open;
       GetOpenDocuments(open);
       EXPECT_EQ(open.size(), 0u) << "neither the new document nor the templates stay open";
     },
     AddSideFileOfFirstNewDocument},
    {"CreateWithoutRowsIsInvalidData", true, [](PageCommandsTest&) { return CreateRequest(0, {}); },
     "Invalid data",
     [](PageCommandsTest& test) {
       EXPECT_EQ(test.server_.Journal().CountForCode(kGetDocuments), 0) << "nothing fetched";
       EXPECT_FALSE(test.store_.Document(kRegistered).has_value()) << "nothing registered";
     }},
    {"CreateOnAnExistingDocumentWithoutAFittingTemplatePage", true,
     [](PageCommandsTest&) { return CreateRequest(kTarget, {{3104, kRightOnly, 4}}); }, "template page not found",
     [](PageCommandsTest& test) {
       const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
       // Number 4 is even and template 2102 has no left-hand page. The template is fetched first
       // and the target second, so the failure comes with the target checked out.
       ASSERT_EQ(fetches.size(), 2u);
       EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kRightOnly});
       EXPECT_EQ(IntList(fetches[1], 1), std::vector<int>{kTarget});
       EXPECT_EQ(BoolParam(fetches[1], 3), true);
       EXPECT_EQ(BoolParam(fetches[1], 4), true);
       EXPECT_EQ(fetches[1].transactionId, 0) << "the target is fetched before the command joins";
       EXPECT_EQ(IntList(fetches[1], 7), std::vector<int>{kForwarded});
       // Unlike the failing new document, the target was checked out from the server, so it takes
       // one undo to release it.
       EXPECT_EQ(test.server_.Journal().CountForCode(kUndo), 1) << "the tidy-up gave the target back";
       EXPECT_EQ(test.server_.Journal().CountForCode(kPut), 0);
       const SimStoredDocument stored = test.store_.Document(kTarget).value();
       EXPECT_FALSE(stored.checkedOut);
       EXPECT_EQ(stored.version, 1);
       EXPECT_FALSE(PageCommandsTest::IsOpen(kTarget));
       EXPECT_FALSE(PageCommandsTest::IsOpen(kRightOnly));
     }},
    {"CreateOnAPageThatExistsAppliesItsTagsAndAdverts", true,
     [](PageCommandsTest&) {
       return CreateRequest(kTarget, {{502, kFourPages, 2, false, true, {{L"[NOMBRE]", L"Ana"}},
                                       {{301, 1, 0, 1, 1, L"REG", 55}}}});
     },
     "",
     [](PageCommandsTest& test) {
       EXPECT_EQ(test.server_.Journal().CountForCode(kGetDocuments), 2) << "the template and the target";
       EXPECT_EQ(test.server_.Journal().CountForCode(kRegister), 0);
       const SimStoredDocument stored = test.store_.Document(kTarget).value();
       EXPECT_EQ(stored.version, 2);
       ASSERT_EQ(stored.puts.size(), 1u);
       EXPECT_EQ(SyncFlags(stored.puts[0]),
                 (std::vector<std::vector<int>>{{501, 0, 0, 0}, {502, 0, 0, 1}, {503, 0, 0, 0}}))
           << "no page copied; the adverts placed on 502";
       // Box 22 follows 21, the highest id used so far. The grid cells are 270 by 360 from 36,36,
       // so column 1, row 0 starts at 36 + 270 = 306 across and 36 down. Page 502 exists already,
       // so no template frame is copied.
       EXPECT_EQ(test.Listing(kTarget, 2),
                 "document id=7 type=1 version=1 lastBox=22\n"
                 "page 1 id=501 side=2 order=1\n"
                 "  frame box=21 template=1 tags=0 type=0 id=0 path=0 link=\"\" at=40.0,100.0,160.0,100.0 text=\"\"\n"
                 "  frame box=11 template=0 tags=1 type=0 id=0 path=0 link=\"\" at=20.0,20.0,280.0,60.0 text=\"Hola [NOMBRE]\"\n"
                 "page 2 id=502 side=3 order=2\n"
                 "  frame box=12 template=0 tags=1 type=0 id=0 path=0 link=\"\" at=20.0,20.0,280.0,60.0 text=\"Hola Ana\"\n"
                 "  frame box=13 template=0 tags=0 type=0 id=0 path=0 link=\"\" at=20.0,300.0,280.0,40.0 text=\"Sin marca [NOMBRE]\"\n"
                 "  frame box=22 template=0 tags=0 type=1 id=301 path=55 link=\"anuncio.png\" at=306.0,36.0,270.0,360.0 text=\"\"\n"
                 "page 3 id=503 side=2 order=3\n")
           << "tag words replaced in the marked frame of 502 only, its advert placed with its file";
     }},
    {"ApplyWithTheOrderRuleSortsPageBFirst", true,
     [](PageCommandsTest&) {
       return ApplyRequest({{501, kFourPages, 1, true, false, {{L"[NOMBRE]", L"Ana"}}},
                            {502, kFourPages, 2, true},
                            {503, kFourPages, 3, true}},
                           501, 503);
     },
     "",
     [](PageCommandsTest& test) {
       const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
       // Pages are fetched by page id in list 0, templates by document id in list 1. The order is
       // the reverse of the create command's, which fetches its templates first.
       ASSERT_EQ(fetches.size(), 2u);
       EXPECT_EQ(IntList(fetches[0], 0), (std::vector<int>{501, 502, 503})) << "the pages first";
       EXPECT_EQ(IntList(fetches[1], 1), std::vector<int>{kFourPages});
       for (const SimRequest& fetch : fetches) {
         EXPECT_EQ(fetch.transactionId, kTransaction) << "both fetchers joined before fetching";
         EXPECT_TRUE(fetch.nonOwnedTransaction);
       }
       const SimStoredDocument stored = test.store_.Document(kTarget).value();
       EXPECT_EQ(stored.version, 2);
       EXPECT_FALSE(stored.checkedOut);
       ASSERT_EQ(stored.puts.size(), 1u);
       // The rows come in the new page order, with 503 in front. Flags 1 and 2 are set for the
       // copied template page and the order; flag 3 stays 0 because no adverts were placed.
       EXPECT_EQ(SyncFlags(stored.puts[0]),
                 (std::vector<std::vector<int>>{{503, 1, 1, 0}, {501, 1, 1, 0}, {502, 1, 1, 0}}));
       EXPECT_FALSE(PageCommandsTest::IsOpen(kFourPages));
       EXPECT_FALSE(PageCommandsTest::IsOpen(kTarget));
       // Boxes 22, 23 and 24 were given in row order to 501, 502 and 503, although 503 now stands
       // first with order 0. Their widths 20, 40 and 20 show that numbers 1, 2 and 3 took template
       // pages 1, 2 and 1. The old template frame, box 21, is gone.
       EXPECT_EQ(test.Listing(kTarget, 2),
                 "document id=7 type=1 version=1 lastBox=24\n"
                 "page 1 id=503 side=2 order=0\n"
                 "  frame box=24 template=1 tags=1 type=0 id=0 path=0 link=\"\" at=10.0,10.0,20.0,50.0 text=\"Cabecera [NOMBRE]\"\n"
                 "page 2 id=501 side=3 order=1\n"
                 "  frame box=11 template=0 tags=1 type=0 id=0 path=0 link=\"\" at=20.0,20.0,280.0,60.0 text=\"Hola Ana\"\n"
                 "  frame box=22 template=1 tags=1 type=0 id=0 path=0 link=\"\" at=10.0,10.0,20.0,50.0 text=\"Cabecera Ana\"\n"
                 "page 3 id=502 side=2 order=2\n"
                 "  frame box=12 template=0 tags=1 type=0 id=0 path=0 link=\"\" at=20.0,20.0,280.0,60.0 text=\"Hola [NOMBRE]\"\n"
                 "  frame box=13 template=0 tags=0 type=0 id=0 path=0 link=\"\" at=20.0,300.0,280.0,40.0 text=\"Sin marca [NOMBRE]\"\n"
                 "  frame box=23 template=1 tags=1 type=0 id=0 path=0 link=\"\" at=10.0,10.0,40.0,50.0 text=\"Cabecera [NOMBRE]\"\n")
           << "old template frames replaced by new copies with new box ids, tags replaced after";
     }},
    {"ApplyInteractivePutsTheOpenDocumentBackKeepingIt", false,
     [](PageCommandsTest&) { return ApplyRequest({{502, 0, 0, false, true, {}, {{301, 0, 1, 2, 1, L"", 55}}}}, 0, 0); },
     "",
     [](PageCommandsTest& test) {
       // The one fetch is the one arrange makes to play the user; the command itself adds none.
       EXPECT_EQ(test.server_.Journal().CountForCode(kGetDocuments), 1) << "only the user's own fetch";
       const SimStoredDocument stored = test.store_.Document(kTarget).value();
       EXPECT_EQ(stored.version, 2);
       EXPECT_TRUE(stored.checkedOut);
       ASSERT_EQ(stored.puts.size(), 1u);
       // The put asks to keep the document, so the store gains version 2 while the check-out stays
       // with the user.
       EXPECT_TRUE(stored.puts[0].keep);
       EXPECT_EQ(SyncFlags(stored.puts[0]),
                 (std::vector<std::vector<int>>{{501, 0, 0, 0}, {502, 0, 0, 1}, {503, 0, 0, 0}}));
       const KelDocument open = KelDocument::FindOpenDocument(kTarget, 1);
       ASSERT_TRUE(open.IsValid()) << "the user's document stays open";
       // The open document must carry the new version too, not just the stored one.
       EXPECT_EQ(open.GetVersion(), 2);
     },
     [](PageCommandsTest&) {
       // Plays the user: the target is fetched and left open before the command runs, because
       // interactive mode looks for the page among the open documents.
       ZelDocFromServer user;
       user.AddDocumentId(kTarget);
       user.GetDocuments(false, false, false, false);
     }},
    {"ApplyInteractiveToAPageInNoOpenDocument", false,
     [](PageCommandsTest&) { return ApplyRequest({{999, kFourPages, 1, true}}, 0, 0); }, "Page not found",
     [](PageCommandsTest& test) {
       // The template was already fetched when page 999 was looked for and not found, so the
       // tidy-up still has a document to close.
       const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
       ASSERT_EQ(fetches.size(), 1u) << "interactive mode fetches no page";
       EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kFourPages});
       EXPECT_EQ(test.server_.Journal().CountForCode(kPut), 0);
       EXPECT_EQ(test.server_.Journal().CountForCode(kUndo), 0);
       EXPECT_FALSE(PageCommandsTest::IsOpen(kFourPages)) << "the tidy-up closed the template";
       EXPECT_EQ(test.store_.Document(kTarget)->version, 1);
     }},
};

TEST_P(PageCommandsTest, RunsAgainstTheStore)
{
  const PageCommandCase& row = GetParam();
  if (row.arrange)
    row.arrange(*this);
  // Held here until the end of the test, because the engine command only borrows the request.
  std::unique_ptr<SoapCommand> request = row.request(*this);
  RunCommand(*request);
  if (row.error.empty()) {
    EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
    EXPECT_EQ(infoItems_, 0);
  } else {
    // All failing cases share the code 36 and differ in the text. The texts are plain ASCII, so
    // widening them character by character is enough.
    EXPECT_EQ(errorCode_, 36);
    EXPECT_EQ(errorText_, std::wstring(row.error.begin(), row.error.end()));
    EXPECT_EQ(infoItems_, 2) << "one information pair";
  }
  // Checked for failing cases as well, since a command that stops halfway must also give back what
  // it suspended. Otherwise the state would carry over into later work in the same host.
  EXPECT_FALSE(host_.Query<IZelTagUtils>()->GetNotifySuspended()) << "tag notifications given back";
  EXPECT_FALSE(host_.Query<IZelModelUtils>()->IsDBObserverLocked()) << "database observer given back";
  row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, PageCommandsTest, ::testing::ValuesIn(kPageCommandCases),
                         [](const ::testing::TestParamInfo<PageCommandCase>& info) { return info.param.name; });

} // namespace
