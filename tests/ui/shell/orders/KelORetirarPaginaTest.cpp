// The check-out order against the simulated content server: the request, the download decisions,
// placing and opening, the server's data in the opened documents, the styles check, unsafe server
// file names and the failures; and the RetirarPagina request's order.

#include "ui/shell/orders/KelORetirarPagina.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "soapH.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/orders/KelRetirarPaginaHandler.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace retirar_pagina_test {

namespace fs = std::filesystem;

// Request codes of the simulated server: the check-out is answered by SetAnswer in each test, the
// download by the script that SetUp installs.
constexpr int kCheckOut = 48;
constexpr int kDownloadDoc = 49;
constexpr int kClientType = orders_test::kOrderClientType;

/// One editorial item of an answer row.
struct EiRow
{
  // The members are copied by ToSim to indexes 0, 1, 2, 3, 4, 9, 11 and 20 of the row, in the
  // order id, checkedOut, layout, content, pageId, text, type, extraId.
  int id = 0;
  bool checkedOut = true;
  bool layout = true;
  bool content = false;
  int pageId = 0;
  std::wstring text;
  int type = 2;
  int extraId = 0;
};

/// One document of the check-out answer.
struct DocRow
{
  // The defaults describe document 812 at server version 3, with no local copy and no styles
  // document. A test sets only what its case needs.
  int id = 812;
  int serverVersion = 3;
  std::wstring serverName = L"srv812.indd";
  // Name for the placed file. "Front" becomes "Front.indd"; when it is empty, or is not one plain
  // file name, the server's name is used.
  std::wstring localName;
  // Version of the local copy as the server reports it. Equal to serverVersion, the local file is
  // opened without a download; with 2 against 3, the document is downloaded again.
  int localVersion = 0;
  std::wstring stem;
  int ceId = 4;
  int scopeId = 5;
  int instPubId = 6;
  // 0 means no styles document. Documents with the same id share one download of it.
  int stylesId = 0;
  int stylesValue = 0;
  std::wstring stylesName;
  /// (page id, page number from 1, order, the page's EI id)
  std::vector<std::vector<int>> pages;
  std::vector<EiRow> eis;
};

// Starts with `count` Empty values and overwrites the given indexes, so fields a test does not
// mention still hold their place in the row. An index outside the row throws from at().
SimValue Fields(std::size_t count, const std::map<std::size_t, SimValue>& set)
{
  std::vector<SimValue> fields(count, SimValue::Empty());
  for (const auto& [index, value] : set)
    fields.at(index) = value;
  return SimValue::Array(fields);
}

// Turns a DocRow into the row of 29 values the check-out answers with; the page and EI rows are
// nested at indexes 7 and 8. Each entry of `pages` must have four numbers, because they are read
// by position without a check.
SimValue ToSim(const DocRow& row)
{
  std::vector<SimValue> pages;
  for (const std::vector<int>& page : row.pages)
    pages.push_back(Fields(20, {{0, SimValue::Int(page[0])}, {7, SimValue::Int(page[1])}, {8, SimValue::Int(page[2])},
                                {19, SimValue::Int(page[3])}}));
  std::vector<SimValue> eis;
  for (const EiRow& ei : row.eis)
    eis.push_back(Fields(22, {{0, SimValue::Int(ei.id)}, {1, SimValue::Bool(ei.checkedOut)},
                              {2, SimValue::Bool(ei.layout)}, {3, SimValue::Bool(ei.content)},
                              {4, SimValue::Int(ei.pageId)}, {9, SimValue::String(ei.text)},
                              {11, SimValue::Int(ei.type)}, {20, SimValue::Int(ei.extraId)}}));
  return Fields(29, {{0, SimValue::Int(row.id)},
                     {1, SimValue::Int(row.serverVersion)},
                     {2, SimValue::String(row.serverName)},
                     {4, SimValue::String(row.localName)},
                     {7, SimValue::Array(pages)},
                     {8, SimValue::Array(eis)},
                     {9, SimValue::Int(row.localVersion)},
                     {10, SimValue::String(row.stem)},
                     {12, SimValue::Int(row.ceId)},
                     {13, SimValue::Int(row.scopeId)},
                     {14, SimValue::Int(row.instPubId)},
                     {19, SimValue::Int(row.stylesId)},
                     {20, SimValue::Int(row.stylesValue)},
                     {24, SimValue::String(row.stylesName)}});
}

// The answer is a single array with one row per document. An empty list gives an empty array,
// which is a successful check-out without documents.
SimAnswer CheckOutAnswer(const std::vector<DocRow>& rows)
{
  std::vector<SimValue> sim;
  for (const DocRow& row : rows)
    sim.push_back(ToSim(row));
  return SimAnswer::Data({SimValue::Array(sim)});
}

/// The simulated server serves the files of `files_` to downloads by name; a host with the model's
/// login data and document records faked; message boxes answered by the scripted modal service.
class RetirarPagina : public orders_test::OrderServerTest
{
 protected:
  void SetUp() override
  {
    OrderServerTest::SetUp();
    // The script looks in files_ when a request arrives, not when it is installed. Files added
    // later by a test are therefore served as well, and a name without an entry is refused with
    // error 14.
    server_.SetScript(kDownloadDoc, [this](const SimRequest& request) {
      // A request without parameters yields an empty name, which then goes through the same
      // lookup.
      const std::wstring name = request.params ? request.params->items.at(0).text : std::wstring();
      const auto file = files_.find(name);
      if (file == files_.end())
        return SimAnswer::Error(14, L"No such file");
      // Copies character by character, which is enough for the plain ASCII names used here. The
      // file value is labelled with name and byte count, as in "a.indd:" followed by the size.
      std::string narrow(name.begin(), name.end());
      return SimAnswer::Data(
          {SimValue::File("bin", narrow + ":" + std::to_string(file->second.size()), file->second, name)});
    });
  }

  // A copy of the served "srv812.indd" in page 812's repository folder under the name; its path.
  fs::path CopyServedIntoPage812(const std::string& name)
  {
    // ServeDocument must have written "srv812.indd" before this is called. The copy throws if the
    // source is missing or the target already exists.
    const fs::path copy = fs::path(Repository().GetPaginasPath(812)) / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(home_.Path() / "server-files" / "srv812.indd", copy);
    return copy;
  }

  /// A document of `pages` pages as the server stores it, with its paragraph styles.
  void ServeDocument(const std::wstring& name, int pages = 2, const std::vector<std::string>& styles = {})
  {
    // Keeps the document in two places: on disk, from where CopyServedIntoPage812 takes it, and as
    // bytes in files_, from where the download script answers.
    const fs::path file = home_.Path() / "server-files" / name;
    WriteDocument(file, pages, styles);
    files_[name] = ReadBytes(file);
  }

  // Names asked for, in the order of the requests. Refused downloads are included, so a name here
  // does not mean that a file arrived.
  std::vector<std::wstring> Downloads()
  {
    std::vector<std::wstring> names;
    for (const SimRequest& request : server_.Journal().RequestsForCode(kDownloadDoc))
      names.push_back(request.params->items.at(0).text);
    return names;
  }

  /// Every regular file below the profile folder that is not in the repository's folders.
  std::vector<fs::path> FilesOutsideTheRepository() const
  {
    std::vector<fs::path> outside;
    const fs::path repository = fs::path(GetLocalDataFolder(L"ana"));
    for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
      if (!entry.is_regular_file())
        continue;
      // A path relative to the repository begins with ".." when the file lies outside it. The
      // comparison is on the path text alone and does not touch the disk.
      const fs::path relative = entry.path().lexically_relative(repository);
      const bool inRepository = !relative.empty() && *relative.begin() != "..";
      // Despite its name, true for a file that is not one of the fixture's own: neither below
      // "server-files" or "logs" nor called ZelClient.cfg. Such a file outside the repository was
      // written by the order.
      const bool fixture = entry.path().lexically_relative(home_.Path()).begin()->string() != "server-files" &&
                           entry.path().lexically_relative(home_.Path()).begin()->string() != "logs" &&
                           entry.path().filename() != "ZelClient.cfg";
      if (!inRepository && fixture)
        outside.push_back(entry.path());
    }
    return outside;
  }

  // What the simulated server can deliver: file name to content. A test may store bytes here
  // directly, without a document behind them.
  std::map<std::wstring, std::string> files_;
};

// Follows a complete check-out of a document with no local copy: the nine parameters of the
// request, the download, the placed and opened file, the records written into it, and the progress
// texts in their order.
TEST_F(RetirarPagina, NewDocumentIsDownloadedPlacedOpenedAndSetUp)
{
  ServeDocument(L"srv812.indd");
  DocRow row;
  row.localName = L"Front";
  // Page 40 is the document's first page and page 41 its second. The second must end up with order
  // 8, read back below at page index 1.
  row.pages = {{40, 1, 7, 90}, {41, 2, 8, 91}};
  row.eis = {EiRow{9, true, true, false, 40, L"Headline", 2, 19}};
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));

  KelORetirarPagina order;
  order.SetCheckoutLayout(true);
  order.SetAllEis(true);
  order.SetStageId(6);
  order.AddPage(40);
  order.AddPage(41);
  order.AddEi(9);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_FALSE(order.HasStopped());
  const std::vector<SimRequest> checkOuts = server_.Journal().RequestsForCode(kCheckOut);
  ASSERT_EQ(checkOuts.size(), 1u);
  // Refers into `checkOuts`, which stays alive to the end of the test. The sizes are asserted
  // before the elements are read.
  const std::vector<SimValue>& params = checkOuts[0].params->items;
  ASSERT_EQ(params.size(), 9u);
  EXPECT_EQ(params[0].number, 0) << "read-only";
  EXPECT_EQ(params[1].number, 1) << "layout";
  EXPECT_EQ(params[2].number, 0) << "content";
  ASSERT_EQ(params[3].items.size(), 2u);
  EXPECT_EQ(params[3].items[0].number, 40);
  EXPECT_EQ(params[3].items[1].number, 41);
  ASSERT_EQ(params[4].items.size(), 1u);
  EXPECT_EQ(params[4].items[0].number, 9);
  EXPECT_EQ(params[5].kind, SimValue::Kind::Empty);
  EXPECT_EQ(params[6].number, kClientType);
  EXPECT_EQ(params[7].number, 1) << "all EIs";
  EXPECT_EQ(params[8].number, 6) << "stage";
  EXPECT_EQ(Downloads(), std::vector<std::wstring>{L"srv812.indd"});
  const std::vector<SimRequest> downloads = server_.Journal().RequestsForCode(kDownloadDoc);
  EXPECT_EQ(downloads[0].params->items.at(1).number, 1) << "page document";
  EXPECT_EQ(downloads[0].params->items.at(3).number, kClientType);

  // The name given by the server has no extension, so the placed file takes that of "srv812.indd".
  const fs::path placed = fs::path(Repository().GetPaginasPath(812)) / "Front.indd";
  EXPECT_TRUE(fs::exists(placed));
  KelDocument opened = KelDocument::FindOpenDocument(812, 1);
  ASSERT_TRUE(opened.IsValid());
  std::wstring path;
  opened.GetFilePath(path);
  EXPECT_EQ(fs::path(path), placed);
  // The version comes from the answer's row, not from the downloaded file.
  EXPECT_EQ(opened.GetVersion(), 3);
  EXPECT_FALSE(opened.IsReadOnly());
  EXPECT_EQ(KelPage(opened.GetPageByIndex(0)).GetPageId(), 40);
  EXPECT_EQ(KelPage(opened.GetPageByIndex(1)).GetPageId(), 41);
  EXPECT_EQ(KelPage(opened.GetPageByIndex(1)).GetOrder(), 8);
  EXPECT_TRUE(opened.HasEiInfo(9));
  EXPECT_EQ(opened.GetExtraEiId(9), 19);

  // Keeps the progress lines that matter here and joins them to one text, so that the search below
  // can check their order across lines.
  std::vector<std::string> progress;
  for (const std::string& line : host_.GetJournal().Texts("progress"))
    if (line.find("Check Out") != std::string::npos || line.find("status") != std::string::npos ||
        line.find("Downloading") != std::string::npos)
      progress.push_back(line);
  std::string joined;
  for (const std::string& line : progress)
    joined += line + "\n";
  const std::vector<std::string> texts = {"Check Out", "Analysing pages", "Communicating with the server",
                                          "Opening local documents", "Downloading", "Opening documents"};
  // Each search starts behind the previous hit. "Downloading" therefore counts only after "Opening
  // local documents". A missing text leaves the position unchanged, so the remaining ones are
  // still checked.
  std::size_t at = 0;
  for (const std::string& text : texts) {
    const std::size_t found = joined.find(text, at);
    EXPECT_NE(found, std::string::npos) << text << " in order in\n" << joined;
    if (found != std::string::npos)
      at = found + text.size();
  }
  EXPECT_TRUE(modal_.Requests().empty());
  // Closed by the test itself, because this fixture keeps no list of open documents.
  opened.Close();
}

TEST_F(RetirarPagina, LocalCopyAtTheServerVersionIsOpenedWithoutDownload)
{
  ServeDocument(L"srv812.indd");
  DocRow row;
  // Equal to the default server version 3, so the file on disk is current.
  row.localVersion = 3;
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));
  // The local name carries the document id and the version padded to five digits. The order has to
  // find this file by itself, since the row gives no local name.
  const fs::path local = CopyServedIntoPage812("p812(00003).indd");

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  EXPECT_FALSE(order.HasError());
  EXPECT_TRUE(Downloads().empty());
  KelDocument opened = KelDocument::FindOpenDocument(812, 1);
  ASSERT_TRUE(opened.IsValid());
  std::wstring path;
  opened.GetFilePath(path);
  // Opened from the path of the existing copy, so no second file was placed beside it.
  EXPECT_EQ(fs::path(path), local);
  opened.Close();
}

// The user is editing version 2 while the server has version 3. The open document must stay the
// same one and take over the newer version by a merge, instead of being replaced or opened a
// second time.
TEST_F(RetirarPagina, OlderOpenEditingCopyIsDownloadedAndMerged)
{
  constexpr int kGetLastDocument = 69;
  ServeDocument(L"srv812.indd");
  const fs::path local = CopyServedIntoPage812("p812(00002).indd");
  KelDocument open;
  ASSERT_TRUE(open.Open(local.wstring(), true));
  // The served file has no records, so id, type and version are set by hand. They let the order
  // recognise the open document as 812 and see that it is older.
  open.SetDocumentId(812);
  open.SetDocType(1);
  open.SetVersion(2);
  DocRow row;
  row.localVersion = 2;
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  EXPECT_EQ(Downloads(), std::vector<std::wstring>{L"srv812.indd"});
  const std::vector<SimRequest> merges = server_.Journal().RequestsForCode(kGetLastDocument);
  ASSERT_EQ(merges.size(), 1u) << "the server's newer version is merged into the open copy";
  EXPECT_EQ(merges[0].params->items.at(0).number, 812);
  EXPECT_EQ(open.GetVersion(), 3);
  // Comparing the references shows that the document found is the very one the test opened.
  EXPECT_TRUE(KelDocument::FindOpenDocument(812, 1).GetUIDRef() == open.GetUIDRef()) << "no second copy opened";
  open.Close();
}

// A read-only copy gets the suffix "-SL" before the extension, so "page" is placed as
// "page-SL.indd". It goes to a folder of its own and leaves the editing folder without a file of
// that name.
TEST_F(RetirarPagina, ReadOnlyCopyIsPlacedWithTheSuffixInItsOwnFolder)
{
  ServeDocument(L"srv812.indd");
  DocRow row;
  row.localName = L"page";
  row.eis = {EiRow{9, true, true, true, 40, L"", 2, 0}};
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));

  KelORetirarPagina order;
  order.SetReadOnly(true);
  order.AddPage(40);
  order.Run();

  EXPECT_FALSE(order.HasError());
  const fs::path placed = fs::path(Repository().GetSoloLecturaPath(812)) / "page-SL.indd";
  EXPECT_TRUE(fs::exists(placed));
  // Read-only copies have their own lookup, apart from the one for editing copies.
  KelDocument opened = KelDocument::FindOpenReadOnlyDocument(812, 1);
  ASSERT_TRUE(opened.IsValid());
  EXPECT_TRUE(opened.IsReadOnly());
  EXPECT_FALSE(fs::exists(Repository().GetPaginasPath(812) + L"/page.indd"));

  // A second read-only check-out of the open copy: one message, nothing downloaded or opened.
  modal_.Answer(1);
  KelORetirarPagina again;
  again.SetReadOnly(true);
  again.AddPage(40);
  again.Run();
  EXPECT_FALSE(again.HasError());
  EXPECT_FALSE(again.HasStopped()) << "an open read-only copy is skipped, not a stop";
  // Counts the downloads of both orders, so 1 means that the second asked for nothing.
  EXPECT_EQ(Downloads().size(), 1u);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The document page-SL.indd is already open."});
  opened.Close();
}

/// A check-out that stops: the server's refusal, a download that fails or a placement onto the
/// document the user has open; what the user was told. None of them sets an error code, so the
/// local listener answers them without m-Error.
struct FailedCheckOut
{
  const char* name;
  bool refused = false;  ///< the server refuses the check-out with 77 "Page locked by another user"
  std::wstring serverName = L"srv812.indd";  ///< the served file of the answer's document
  bool userOpensTarget = false;  ///< the user has the served file open where it would be placed
  // Errors of server calls are shown by the call itself and land in the reporter. The order's own
  // messages are listed in `alerts`, and a failed download produces both.
  int serverShown = 0;           ///< the server's error that the server call showed (0: none)
  std::vector<std::string> alerts;
  std::vector<std::wstring> downloads;
};

void PrintTo(const FailedCheckOut& row, std::ostream* out)
{
  *out << row.name;
}

class RetirarPaginaFailures : public RetirarPagina, public ::testing::WithParamInterface<FailedCheckOut>
{
};

// Each case ends with HasStopped set and error code 0, so a caller has to ask for both to know the
// outcome. No document may be found open as 812 afterwards.
TEST_P(RetirarPaginaFailures, StopTellingTheUserWithoutAnErrorCodeAndSetUpNothing)
{
  const FailedCheckOut& param = GetParam();
  KelDocument user;
  // A refused check-out has no document to serve and opens no message box, so neither is prepared
  // in this branch.
  if (param.refused) {
    server_.SetAnswer(kCheckOut, SimAnswer::Error(77, L"Page locked by another user"));
  } else {
    ServeDocument(L"srv812.indd");
    // The copy lies exactly where the download would be placed. It has no records, so the order
    // cannot know it as document 812 and meets it only when placing the file.
    if (param.userOpensTarget)
      ASSERT_TRUE(user.Open(CopyServedIntoPage812("srv812.indd").wstring(), true));
    DocRow row;
    row.serverName = param.serverName;
    server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));
    modal_.Answer(1);
  }

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 0) << order.GetErrorText();
  EXPECT_TRUE(order.HasStopped());
  // Asserted before the first report is read, since the list is empty in the case without a server
  // error.
  ASSERT_EQ(reporter_.Reports().size(), param.serverShown != 0 ? 1u : 0u);
  if (param.serverShown != 0) {
    EXPECT_EQ(reporter_.Reports()[0].code, param.serverShown);
  }
  EXPECT_EQ(AlertMessages(), param.alerts);
  EXPECT_EQ(Downloads(), param.downloads);
  EXPECT_FALSE(KelDocument::FindOpenDocument(812, 1).IsValid());
  if (param.userOpensTarget) {
    EXPECT_EQ(user.GetDocumentId(), 0) << "the user's document was not set up";
    user.Close();
  }
}

// The cases fail one step later each time. The refused check-out has no download, the missing file
// is asked for and refused, and in the last case the download succeeds but the file cannot be
// placed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetirarPaginaFailures,
    ::testing::Values(
        FailedCheckOut{"RefusedCheckOutIsShownByTheServerCall", true, L"", false, 77, {}, {}},
        FailedCheckOut{"FailedDownloadOpensNothing", false, L"missing.indd", false, 14,
                       {"Error downloading document: missing.indd"}, {L"missing.indd"}},
        FailedCheckOut{"PlacementOntoAnOpenDocumentStops", false, L"srv812.indd", true, 0,
                       {"The document srv812.indd is already open."}, {L"srv812.indd"}}),
    [](const ::testing::TestParamInfo<FailedCheckOut>& info) { return std::string(info.param.name); });

TEST_F(RetirarPagina, SharedStylesDocumentIsDownloadedOnceAndChecksBoth)
{
  // The styles document knows only "Body". The extra style of each document, "Old" in the first
  // and "Gone" in the second, must be reported as obsolete, and "Body" in neither.
  ServeDocument(L"a.indd", 1, {"Body", "Old"});
  ServeDocument(L"b.indd", 1, {"Body", "Gone"});
  ServeDocument(L"styles.indd", 1, {"Body"});
  DocRow first;
  first.id = 1;
  first.serverName = L"a.indd";
  first.stylesId = 50;
  first.stylesValue = 2;
  first.stylesName = L"styles.indd";
  // Copied from the first row, so both documents refer to styles document 50.
  DocRow second = first;
  second.id = 2;
  second.serverName = L"b.indd";
  server_.SetAnswer(kCheckOut, CheckOutAnswer({first, second}));
  modal_.Answer(1);

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  // The styles document is fetched after the first document that needs it and is not asked for
  // again after the second.
  EXPECT_EQ(Downloads(), (std::vector<std::wstring>{L"a.indd", L"styles.indd", L"b.indd"}));
  EXPECT_EQ(order.GetStylesReport(), L"Document a.indd:\nObsolete paragraph styles:\n    Old\n"
                                     L"Document b.indd:\nObsolete paragraph styles:\n    Gone\n");
  ASSERT_EQ(modal_.Requests().size(), 1u) << "one warning after all documents";
  EXPECT_EQ(modal_.Requests()[0].textBlock.value_or("").toStdString(),
            juce::String(order.GetStylesReport().c_str()).toStdString());
  // The styles document is used for the comparison alone and must not stay in the Temp folder.
  EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / "styles.indd"));
  KelDocument a = KelDocument::FindOpenDocument(1, 1);
  ASSERT_TRUE(a.IsValid());
  // The two styles values of the answer, at indexes 19 and 20, are stored in the opened document.
  EXPECT_EQ(a.GetDocInfo19(), 50);
  EXPECT_EQ(a.GetDocInfo20(), 2);
  a.Close();
  KelDocument::FindOpenDocument(2, 1).Close();
}

TEST_F(RetirarPagina, UnreadableStylesDocumentIsReported)
{
  ServeDocument(L"a.indd", 1, {"Body"});
  // The download succeeds, but its content cannot be opened as a document. That separates this
  // case from a refused download.
  files_[L"styles.indd"] = "not a document";
  DocRow row;
  row.serverName = L"a.indd";
  row.stylesId = 50;
  row.stylesName = L"styles.indd";
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));
  modal_.Answer(1);

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  // A styles document that cannot be read counts as a finding and goes into the report, while the
  // checked-out document itself is opened all the same.
  EXPECT_TRUE(order.HasStylesChanged());
  EXPECT_EQ(order.GetStylesReport(), L"Document a.indd:\nThe reference styles document could not be read.\n");
  KelDocument::FindOpenDocument(812, 1).Close();
}

/// A server file name that is not one plain name component, in one field of the answer.
struct UnsafeName
{
  const char* name;
  // Index in the answer's row: 2 for the server name, 10 for the stem and 24 for the name of the
  // styles document.
  int field;
  std::wstring value;
};

void PrintTo(const UnsafeName& row, std::ostream* out)
{
  *out << row.name;
}

class RetirarPaginaUnsafeNames : public RetirarPagina, public ::testing::WithParamInterface<UnsafeName>
{
};

TEST_P(RetirarPaginaUnsafeNames, StopBeforeAnythingIsDownloaded)
{
  const UnsafeName& param = GetParam();
  ServeDocument(L"srv812.indd");
  // The server could deliver a file for this name. An empty download list then shows that the
  // order did not ask for it, not that the request was refused.
  files_[L"../x.indd"] = files_[L"srv812.indd"];
  DocRow row;
  // Sets only the field under test. The others keep their defaults, so the message can come from
  // this value alone.
  if (param.field == 2)
    row.serverName = param.value;
  else if (param.field == 10)
    row.stem = param.value;
  else
    row.stylesName = param.value;
  server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));
  modal_.Answer(1);

  KelORetirarPagina order;
  order.AddPage(40);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 0) << "a failed transfer, told to the user";
  EXPECT_TRUE(order.HasStopped());
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Invalid file name received from the server: " +
                                                      juce::String(param.value.c_str()).toStdString()});
  EXPECT_TRUE(Downloads().empty());
  // Covers the whole profile folder, so a file written through a ".." part of the name would be
  // found wherever it landed there.
  EXPECT_EQ(FilesOutsideTheRepository(), std::vector<fs::path>{});
}

// An empty value is tested for field 2 alone, because the document cannot be downloaded without a
// server name. An empty stem or styles name is the default in the other tests and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Fields, RetirarPaginaUnsafeNames,
    ::testing::Values(UnsafeName{"ParentInField2", 2, L"../x.indd"}, UnsafeName{"FolderInField2", 2, L"a/b"},
                      UnsafeName{"DotDotInField2", 2, L".."}, UnsafeName{"EmptyField2", 2, L""},
                      UnsafeName{"ParentInField10", 10, L"../x.indd"}, UnsafeName{"FolderInField10", 10, L"a/b"},
                      UnsafeName{"DotDotInField10", 10, L".."}, UnsafeName{"ParentInField24", 24, L"../x.indd"},
                      UnsafeName{"FolderInField24", 24, L"a/b"}, UnsafeName{"DotDotInField24", 24, L".."}),
    [](const ::testing::TestParamInfo<UnsafeName>& info) { return std::string(info.param.name); });

// The local name is only a suggestion for the placed file. An unusable one does not stop the
// check-out, unlike an unusable value in the three fields tested above.
TEST_F(RetirarPagina, UnsafeLocalNameFallsBackToTheServerName)
{
  ServeDocument(L"srv812.indd");
  for (const wchar_t* bad : {L"../x", L"a/b", L".."}) {
    DocRow row;
    row.localName = bad;
    server_.SetAnswer(kCheckOut, CheckOutAnswer({row}));
    KelORetirarPagina order;
    order.AddPage(40);
    order.Run();
    EXPECT_FALSE(order.HasError()) << order.GetErrorText();
    EXPECT_TRUE(fs::exists(fs::path(Repository().GetPaginasPath(812)) / "srv812.indd"));
    EXPECT_EQ(FilesOutsideTheRepository(), std::vector<fs::path>{});
    // Closed in each round. Left open, the document would be met as already open by the next
    // order.
    KelDocument::FindOpenDocument(812, 1).Close();
  }
}

// Builds the order from a request that names EIs and no pages, and runs it after the request is
// gone. The page list must be sent empty, with the two ids in the EI list.
TEST_F(RetirarPagina, RequestWithOnlyEisChecksThemOutWithoutPages)
{
  // The answer has no documents, so nothing is downloaded or opened and the test can look at the
  // request alone.
  server_.SetAnswer(kCheckOut, CheckOutAnswer({}));
  soap* context = soap_new();
  mkel__RetirarPagina_Request* request = soap_new_mkel__RetirarPagina_Request(context);
  request->m_SoloLectura = true;
  request->m_CheckoutContent = true;
  request->m_StageId = 4;
  // An array on the stack, lent to the request. It does not belong to the gSOAP context.
  int eis[] = {7, 8};
  request->__sizeEis = 2;
  request->m_Eis = eis;
  const auto order = KelRetirarPaginaHandler::BuildOrder(*request);
  // Takes the borrowed array out of the request before the context is destroyed, so the clean-up
  // has no pointer to stack memory.
  request->__sizeEis = 0;
  request->m_Eis = nullptr;
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  EXPECT_EQ(order->GetKind(), KelOrden::kRetirarPagina);
  EXPECT_TRUE(order->IsNotifyOnDone());

  // The request no longer exists at this point. The order must therefore hold its own copies of
  // the ids and settings, which the checks below read from the sent parameters.
  order->Run();
  const std::vector<SimRequest> checkOuts = server_.Journal().RequestsForCode(kCheckOut);
  ASSERT_EQ(checkOuts.size(), 1u);
  const std::vector<SimValue>& params = checkOuts[0].params->items;
  EXPECT_EQ(params.at(0).number, 1) << "read-only";
  EXPECT_EQ(params.at(2).number, 1) << "content";
  EXPECT_TRUE(params.at(3).items.empty()) << "no page";
  ASSERT_EQ(params.at(4).items.size(), 2u);
  EXPECT_EQ(params.at(4).items[0].number, 7);
  EXPECT_EQ(params.at(4).items[1].number, 8);
  EXPECT_EQ(params.at(8).number, 4);
  EXPECT_FALSE(order->HasError());
}

} // namespace retirar_pagina_test
