// The show-versions order against the simulated content server: server and local versions placed
// in the version-control folder and opened, versions already open, versions that do not open, the
// strip read back from the saved version, unsafe names, and the ShowDocumentVersion request's order.

#include "ui/shell/orders/KelOShowVersionDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "WorkspaceFake.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/TaggedRunsFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/InstallAddIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/LayoutIDs.h"
#include "soapH.h"
#include "testing/model/FakeZelContentManager.h"
#include "ui/session/IVyAnnotDoc.h"
#include "ui/shell/orders/KelShowDocumentVersionHandler.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace show_version_test {

namespace fs = std::filesystem;

// SetUp registers the server's scripted answer under this number and the tests pick out the
// downloads by it, so one value has to serve both.
constexpr int kDownloadDocVersion = 109;

/// The annotations of a document: counts the documents whose annotations were cleared.
class ClearCountingAnnotDoc final : public hs::CPMUnknown<IVyAnnotDoc>
{
 public:
  explicit ClearCountingAnnotDoc(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  // Static because the instance is made inside the add-in factory and the test keeps no pointer to
  // it. The count outlives documents and tests, so a test sets it to zero before running the
  // order.
  static inline int clears = 0;

  void ClearAll() override { ++clears; }
  void DeselectAll() override {}
  bool SaveFile() override { return false; }
  bool LoadFile() override { return false; }
  std::wstring GetFilePath() override { return {}; }
  void DeleteSelected() override {}
  void GetShapes(std::vector<VyAnnotShape*>&) override {}
  void GetDeletedShapes(std::vector<VyAnnotShape*>&) override {}
  void GetSelectedShapes(std::vector<VyAnnotShape*>&) override {}
  bool CanModifySelected() override { return true; }
  void InvalidateShape(VyAnnotShape*) override {}
};

/// A version the server keeps: the downloaded file's name and bytes, and the name to keep it under.
struct ServedVersion
{
  std::wstring downloadedName;
  std::string bytes;
  // When empty, the version is kept under the downloaded name: "dl812b.indd" stays "dl812b.indd".
  // Otherwise the extension is added, so "Front v3" ends up as "Front v3.indd".
  std::wstring keptName;
};

/// Document 812's versions on the server and in the user's local copies.
class ShowVersions : public orders_test::OrderServerTest
{
 protected:
  void SetUp() override
  {
    OrderServerTest::SetUp();
    contents_ = InstallWorkspaceFake<FakeZelContentManager>();
    // The lambda looks into served_ when a request arrives, not when it is registered, so a test
    // can fill the map after SetUp has run.
    server_.SetScript(kDownloadDocVersion, [this](const SimRequest& request) {
      // Item 1 of the request is the version number and is the whole lookup key; the document id
      // in item 0 is not checked here, so tests that care about it inspect the recorded requests.
      const auto found = served_.find(static_cast<int>(request.params->items.at(1).number));
      if (found == served_.end())
        return SimAnswer::Error(14, L"No such version");
      const ServedVersion& version = found->second;
      // Narrowed character by character, which keeps the name intact only while it is plain ASCII,
      // as the names in these tests are.
      const std::string name(version.downloadedName.begin(), version.downloadedName.end());
      // The answer is positional: the file, an empty value, then the name to keep the version
      // under.
      return SimAnswer::Data({SimValue::File("bin", name, version.bytes, version.downloadedName), SimValue::Empty(),
                              SimValue::String(version.keptName)});
    });
  }

  void TearDown() override
  {
    // Orders leave the versions they show open, so these are closed while the base fixture is
    // still set up.
    CloseOpenDocuments();
    OrderServerTest::TearDown();
  }

  /// The bytes of a two-page document.
  std::string DocumentBytes(const std::string& name = "served.indd")
  {
    // Written below "server-files", which Files() leaves out, so preparing served bytes never
    // looks like a file made by the order. A second call with the same name writes the same path
    // again.
    const fs::path file = home_.Path() / "server-files" / name;
    WriteDocument(file, 2);
    return ReadBytes(file);
  }

  // Versions from the server and local copies both end up here, in one folder per document.
  fs::path VersionFolder() const { return home_.Path() / "Zel-LOCAL" / "ana" / "VersionControl" / "812"; }
  fs::path CopiesFolder() const { return home_.Path() / "Zel-LOCAL" / "ana" / "Copias" / "Paginas" / "812"; }

  /// Every file below the profile folder but the fixture's own, relative to it.
  std::vector<fs::path> Files() const
  {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
      const fs::path relative = entry.path().lexically_relative(home_.Path());
      const std::string top = relative.begin()->string();
      // Only regular files count, so a folder created without files in it would not show up in a
      // before-and-after comparison.
      if (entry.is_regular_file() && top != "server-files" && top != "logs" && relative != "ZelClient.cfg")
        files.push_back(relative);
    }
    // Directory iteration has no guaranteed order; sorting lets two snapshots be compared with ==.
    std::sort(files.begin(), files.end());
    return files;
  }

  int OpenCount() const
  {
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    return static_cast<int>(open.size());
  }

  // Keyed by version number; a version missing from the map is answered with error 14.
  std::map<int, ServedVersion> served_;
  FakeZelContentManager* contents_ = nullptr;
};

TEST_F(ShowVersions, ServerAndLocalVersionsAreOpenedFromTheVersionFolder)
{
  served_[3] = {L"dl812.indd", DocumentBytes(), L"Front v3"};
  served_[4] = {L"dl812b.indd", DocumentBytes(), L""};
  // The file has the extension while the entry added below names it without, so the order has to
  // find the copy by adding ".indd".
  WriteDocument(CopiesFolder() / "p812(00002).indd");

  KelOShowVersionDoc order(false);
  order.AddVersion(812, 3, false, L"");
  order.AddVersion(812, 2, true, L"p812(00002)");  // looked for with ".indd", copied without
  order.AddVersion(812, 4, false, L"");
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  // Three entries but two downloads: version 2 is local and must not reach the server. The first
  // request belongs to version 3, the first entry added.
  const std::vector<SimRequest> downloads = Requests(kDownloadDocVersion);
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[0].params->items.at(0).number, 812);
  EXPECT_EQ(downloads[0].params->items.at(1).number, 3);
  EXPECT_EQ(downloads[0].params->items.at(2).number, 0);
  // The local version keeps the name exactly as the entry gave it, without ".indd", although the
  // copy it came from has the extension.
  for (const fs::path& target : {VersionFolder() / "Front v3.indd", VersionFolder() / "p812(00002)",
                                 VersionFolder() / "dl812b.indd"})
    EXPECT_TRUE(KelDocument::FindOpenDocumentByPath(target.wstring()).IsValid()) << target;
  EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / "dl812.indd")) << "moved, not copied";
  EXPECT_TRUE(fs::exists(CopiesFolder() / "p812(00002).indd")) << "the local copy stays";

  // Three entries: four tasks.
  const std::vector<std::string> progress = host_.GetJournal().Texts("progress");
  // Matches any progress line holding both the title and the digit 4, so the test does not depend
  // on the line's exact wording.
  const bool fourTasks = std::any_of(progress.begin(), progress.end(), [](const std::string& line) {
    return line.find("Showing Versions") != std::string::npos && line.find('4') != std::string::npos;
  });
  EXPECT_TRUE(fourTasks) << ::testing::PrintToString(progress);
  EXPECT_TRUE(modal_.Requests().empty());
}

TEST_F(ShowVersions, VersionsAlreadyOpenAreNotOpenedAgain)
{
  // The kept name "Front" resolves to "Front.indd", the same path as the document opened below,
  // and that is how the order meets a version that is already open.
  served_[3] = {L"dl812.indd", DocumentBytes(), L"Front"};
  WriteDocument(VersionFolder() / "Front.indd");
  WriteDocument(VersionFolder() / "local.indd");
  WriteDocument(CopiesFolder() / "local.indd");
  KelDocument front;
  ASSERT_TRUE(front.Open((VersionFolder() / "Front.indd").wstring(), true));
  KelDocument local;
  ASSERT_TRUE(local.Open((VersionFolder() / "local.indd").wstring(), true));
  // Read after the document is opened, so a difference found later can only come from the order's
  // run.
  const std::string before = ReadBytes(VersionFolder() / "local.indd");

  KelOShowVersionDoc order(false);
  order.AddVersion(812, 3, false, L"");
  order.AddVersion(812, 1, true, L"local.indd");
  order.Run();

  EXPECT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(OpenCount(), 2);
  // Version 3 is downloaded even though it is open, because the name that identifies it arrives
  // only with the server's answer. The local entry causes no request.
  EXPECT_EQ(Requests(kDownloadDocVersion).size(), 1u);
  EXPECT_FALSE(fs::exists(fs::path(Repository().GetTempPath()) / "dl812.indd")) << "the download is deleted";
  EXPECT_EQ(ReadBytes(VersionFolder() / "local.indd"), before) << "not copied over";
}

/// An entry that cannot be shown, and what the question's answer does.
struct NotShown
{
  const char* name;
  bool local = false;
  std::wstring fileName;          ///< a local entry's name
  bool garbage = false;           ///< the served version is not a document
  int answer = 0;                 ///< to the question; 0: no question expected
  bool copyOpen = false;          ///< a checked-out copy of document 812 is open
  // Compared as a whole, so both the calls and their sequence must match; an empty list means the
  // content manager is not called.
  std::vector<std::string> calls; ///< of the content manager
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotShown; failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const NotShown& row, std::ostream* out)
{
  *out << row.name;
}

class ShowVersionsNotShown : public ShowVersions, public ::testing::WithParamInterface<NotShown>
{
};

TEST_P(ShowVersionsNotShown, EndWithTheVersionsNamedAndTheFilesUntouched)
{
  const NotShown& param = GetParam();
  // Only garbage rows put version 3 on the server. For RefusedDownload the map stays empty and the
  // download ends in the scripted error.
  if (param.garbage)
    served_[3] = {L"dl812.indd", "not a document", L""};
  KelDocument copy;
  if (param.copyOpen) {
    // The copy lies in the working pages folder, not the version folder, and gets document id 812.
    // With it open, a Yes no longer leads to ReleaseDocument, only to SaveContext.
    WriteDocument(home_.Path() / "Zel-LOCAL" / "ana" / "Paginas" / "812" / "p812(00003).indd");
    ASSERT_TRUE(copy.Open((home_.Path() / "Zel-LOCAL" / "ana" / "Paginas" / "812" / "p812(00003).indd").wstring(), true));
    copy.SetDocumentId(812);
  }
  // Queued before the run, because the question is asked and answered inside Run().
  if (param.answer != 0)
    modal_.Answer(param.answer);
  // Taken after the checked-out copy is written and opened, so only changes made by the order can
  // show up.
  const std::vector<fs::path> before = Files();

  KelOShowVersionDoc order(false);
  order.AddVersion(812, 3, param.local, param.fileName);
  order.Run();

  // All rows end with the same code and text, naming the entry as document/version, whatever the
  // cause; the error is recorded but not yet marked as shown.
  EXPECT_EQ(order.GetErrorCode(), 36);
  EXPECT_EQ(order.GetErrorText(), L"Versions not opened: 812/3");
  EXPECT_FALSE(order.IsErrorShown());
  EXPECT_EQ(modal_.Requests().size(), param.answer != 0 ? 1u : 0u);
  EXPECT_EQ(contents_->Names(), param.calls);
  // An undecodable version is already in the version folder when opening it fails, as the path in
  // the question shows, so the untouched-files check is left to the other rows.
  if (param.garbage) {
    ASSERT_EQ(modal_.Requests().size(), 1u);
    const fs::path target = VersionFolder() / "dl812.indd";
    EXPECT_EQ(modal_.Requests()[0].message.toStdString(),
              "Can not find document:\n" + target.string() + "\nDo you want to remove local document information?");
  } else {
    EXPECT_EQ(Files(), before) << "no file made, moved or removed";
  }
  EXPECT_EQ(OpenCount(), param.copyOpen ? 1 : 0);
}

// Members a row leaves out keep their defaults, so the first row is a plain server entry with no
// question. Answer 1 is Yes and 2 is No. The row names become test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowVersionsNotShown,
    ::testing::Values(
        NotShown{"RefusedDownload"},
        NotShown{"MissingLocalCopy", true, L"gone.indd"},
        NotShown{"LocalNameWithParent", true, L"../v.indd"},
        NotShown{"LocalNameWithFolder", true, L"a/b"},
        NotShown{"VersionThatDoesNotOpenYesReleasesTheContents", false, L"", true, 1, false,
                 {"ReleaseDocument", "SaveContext"}},
        NotShown{"YesKeepsTheContentsOfAnOpenCopy", false, L"", true, 1, true, {"SaveContext"}},
        NotShown{"NoKeepsEverything", false, L"", true, 2, false, {}}),
    [](const ::testing::TestParamInfo<NotShown>& info) { return std::string(info.param.name); });

TEST_F(ShowVersions, OpenedVersionIsStrippedOfTheSystemAndSaved)
{
  // A version as the system saved it: document, page and EI records, a locked frame with its EI and
  // its image's binary id.
  const fs::path source = home_.Path() / "server-files" / "system.indd";
  WriteDocument(source, 2);
  {
    KelDocument document;
    ASSERT_TRUE(document.Open(source.wstring(), true));
    document.SetDocumentId(812);
    document.SetDocType(1);
    document.SetEiInfo(9, 19, 40, true, true);
    VyZiPageData(document.GetPageByIndex(0)).SetPageId(40);
    hs::DocBuilder builder(document.GetUIDRef());
    KelPageItem frame(hs::UIDRef(document.GetUIDRef().GetDataBase(),
                                 builder.AddFrame(builder.GetSpreads().front(), {10, 10, 50, 50})));
    frame.SetEiId(9);
    frame.SetEiType(2);
    frame.SetBinaryId(77);
    frame.SetPositionLocked(true);
    document.SaveDocData();
    ASSERT_TRUE(document.Save());
    document.Close();
  }
  // The bytes are read once the document is saved and closed, so the served version carries the
  // ids, records and lock set above.
  served_[3] = {L"dl812.indd", ReadBytes(source), L""};
  // Installed before the order runs, so that the version it opens gets the counting
  // implementation.
  hs::InstallAddIn(hs::kDocBoss, IVyAnnotDoc::kDefaultIID,
                   [](hs::IPMUnknown* boss) { return new ClearCountingAnnotDoc(boss); });
  ClearCountingAnnotDoc::clears = 0;

  KelOShowVersionDoc order(false);
  order.AddVersion(812, 3, false, L"");
  order.Run();
  ASSERT_FALSE(order.HasError()) << order.GetErrorText();
  EXPECT_EQ(ClearCountingAnnotDoc::clears, 1) << "the version's annotations cleared";
  const fs::path target = VersionFolder() / "dl812.indd";
  // The order leaves the version open. Closing it and opening the file again makes the checks
  // below read what was saved, not what is in memory.
  KelDocument(KelDocument::FindOpenDocumentByPath(target.wstring())).Close();

  KelDocument saved;
  ASSERT_TRUE(saved.Open(target.wstring(), true));
  EXPECT_EQ(saved.GetDocumentId(), 0);
  EXPECT_FALSE(saved.HasEiInfo(9));
  EXPECT_EQ(KelPage(saved.GetPageByIndex(0)).GetPageId(), 0);
  std::vector<KelPageItem> frames;
  saved.GetPageItems(frames, true, false, true, true);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].GetStoredEiId(), 0);
  // Stripping is selective: the frame loses its EI id and its lock, but the image's binary id set
  // above must survive.
  EXPECT_EQ(frames[0].GetBinaryId(), 77);
  const hs::InterfacePtr<hs::IItemLock> lock(frames[0].GetUIDRef(), hs::IID_IITEMLOCK);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->IsLocked());
}

TEST_F(ShowVersions, StripRemovesTheContentTagsOfEveryStory)
{
  tagged_runs_fake::DefineNodeTagClass();
  hs::DocBuilder builder;
  hs::TextBuilder text(builder);
  builder.AddSpread(1);
  std::vector<hs::UIDRef> stories;
  for (const char* letters : {"abcd", "xyz"}) {
    const hs::UID story = text.AddStory(letters);
    // Tags only the first two characters, leaving untagged text in the same story.
    text.ApplyAttribute(story, 0, 2, tagged_runs_fake::NewNodeTag(3, 12).get());
    stories.emplace_back(builder.GetDataBase(), story);
    // Confirms the tag is really there beforehand; otherwise the check after stripping would pass
    // without proving anything.
    ASSERT_TRUE(HasTagAttributeRun(stories.back()));
  }

  KelDocument document(builder.GetDocument());
  // Called directly on a document built in memory, so no server, download or order instance is
  // involved.
  KelOShowVersionDoc::StripVersionDocument(document);

  for (const hs::UIDRef& story : stories) {
    EXPECT_FALSE(HasTagAttributeRun(story));
    // The length includes the story's closing return: "abcd" gives 5 and "xyz" gives 4.
    EXPECT_EQ(text.Model(story.GetUID())->TotalLength(), story == stories[0] ? 5 : 4) << "the text stays";
  }
}

TEST_F(ShowVersions, RequestVersionsGoToTheOrderInOrder)
{
  soap* context = soap_new();
  auto* request = soap_new_mkel__ShowDocumentVersion_Request(context);
  // Sizes the list first; the entries indexed below exist only after this call.
  request->SetInfoShowVersionDocCount(2);
  request->m_InfoShowVersionDoc[0]->m_IdDocumento = 812;
  request->m_InfoShowVersionDoc[0]->m_VersionDocumento = 3;
  request->m_InfoShowVersionDoc[1]->m_IdDocumento = 813;
  request->m_InfoShowVersionDoc[1]->m_VersionDocumento = 1;
  request->m_InfoShowVersionDoc[1]->m_LocalDocumento = true;
  request->m_InfoShowVersionDoc[1]->m_filename = L"v.indd";
  const auto order = KelShowDocumentVersionHandler::BuildOrder(*request);
  // The request is freed before the order is checked, so the order must own copies of its values,
  // the file name included. gSOAP wants this sequence: objects, then other data, then the context.
  soap_destroy(context);
  soap_end(context);
  soap_free(context);

  EXPECT_EQ(order->GetKind(), KelOrden::kShowVersionDoc);
  EXPECT_TRUE(order->IsNotifyOnDone());
  const std::vector<KelOShowVersionDoc::Version>& versions = order->GetVersions();
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].documentId, 812);
  // The request never set this flag on its first entry, so the check also covers the default.
  EXPECT_FALSE(versions[0].local);
  EXPECT_EQ(versions[1].version, 1);
  EXPECT_TRUE(versions[1].local);
  EXPECT_EQ(versions[1].fileName, L"v.indd");
}

} // namespace show_version_test
