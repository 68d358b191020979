// The document responder on the stand-in's document signals, over real document files.

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "TinyPng.h"
#include "WorkspaceFake.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/base/FileUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/PMString.h"
#include "host/base/IDFile.h"
#include "host/commands/CommandProcessor.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/file/DocumentFile.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/base/HostSettings.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/services/SignalMgr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "testing/model/FakeVyTransDocData.h"
#include "ui/session/VyLocalLoginDocData.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/DocWchServiceProvider.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Checks what the document responder does when documents are opened, saved and copied, judging it
// by files under a temporary home and by fakes in the workspace. WriteDocument builds a document,
// stores it and closes it; Open brings it back through the host and runs the commands which that
// open scheduled; Send raises one signal by hand where a test needs a half-finished sequence.
// Results are read from the user's repository folder, the reopened document or the fakes. The
// login singleton is process-wide state, so SetUp attaches it after the fakes exist and TearDown
// detaches it again.
constexpr int kSystemDocumentId = 812;
constexpr int kFrameEi = 31;
// The document's EI record takes both numbers, 31 and 310, but the frame stores just this second
// one. That is why the tests compare FrameEi with 310 and not with 31.
constexpr int kFrameExtraEi = 310;

// Loads a plug-in that carries the responder boss alone, so a change seen after an open or a save
// comes from the host or from this responder and not from another part of the real plug-in.
class DocWchResponderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        const hs::PlugInResources& zel = ZelPluginResources();
        resources_.id = hs::PluginID(0x7F107D02);
        resources_.name = "document-responder-test";
        // The boss entry is copied from the real plug-in's resources instead of being written out
        // here, so the tests run with the same interfaces as the plug-in itself.
        for (const auto& boss : zel.bosses)
            if (boss.id == kZelDocWchResponderBoss)
                resources_.bosses.push_back(boss);
        resources_.serviceProviders = {{kZelDocWchResponderBoss}};
        // plugin_ was constructed with the address of resources_ while that was still empty; the
        // id, bosses and service providers must therefore be filled in before this call.
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        login_ = InstallWorkspaceFake<FakeLoginData>();
        model_ = InstallWorkspaceFake<FakeModelUtils>();
        // A failed assertion here ends SetUp, and the test body is then skipped, so the tests can
        // use both pointers without checking them.
        ASSERT_TRUE(login_ && model_);
        login_->loginName = L"ana";
        login_->initialised = true;
        // Comes after the fake is in the workspace and has its login name. The name "ana" must
        // match the folder that RepositoryFolder and RepositoryFiles look into.
        ZelLoginData::GetInstance().Attach();
        // Gives documents a fake for their transient data. The static_casts in the copy test
        // depend on this factory making exactly that type.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
        InstallTestBlobs();
    }

    // The singleton outlives the fixture, while the host and the workspace fakes do not. TearDown
    // runs before the members are destroyed, so the link is cut while both still exist.
    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    // A document file of one framed page; with an id, a system document (a read-only copy of one
    // when asked) whose frame belongs to an EI checked out into it.
    static hs::IDFile WriteDocument(const fs::path& file, int documentId,
                                    hs::DocumentFile::Version version = hs::DocumentFile::kCurrentVersion,
                                    bool readOnly = false)
    {
        hs::DocBuilder builder;
        const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});
        // With id 0 the whole system record is left out, which gives a foreign document; nothing
        // else about the file differs.
        if (documentId != 0) {
            KelDocument document(builder.GetDocument());
            document.SetDocumentId(documentId);
            document.SetDocType(1);
            document.SetReadOnly(readOnly);
            document.SetEiInfo(kFrameEi, kFrameExtraEi, 0, true, true);
            // The frame is tied to the EI by its own record, separate from the document's EI
            // table. The copy test relies on this, since one of its two cases resets the
            // document's records and keeps the frame's.
            KelPageItem(hs::UIDRef(builder.GetDataBase(), frame)).SetEiId(kFrameExtraEi);
            // Has to precede WriteFile, so that the values set above are part of the document that
            // is written.
            document.SaveDocData();
        }
        fs::create_directories(file.parent_path());
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
        // function has to return the file.
        EXPECT_TRUE(builder.WriteFile(hs::IDFile(file), version));
        // Closes the document used for building, so that a later Open starts from the file and no
        // leftover open document of the same content takes part in the test.
        ZiDocument(builder.GetDocument()).Close();
        return hs::IDFile(file);
    }

    // Returns only after the commands scheduled by the open have run, so callers can look for the
    // saved file at once. A test that needs the moment in between calls the document manager
    // itself.
    hs::UIDRef Open(const hs::IDFile& file)
    {
        hs::UIDRef document;
        EXPECT_EQ(host_->GetDocuments().Open(file, true, &document), hs::kSuccess);
        host_->GetCommands().RunScheduledCommands();
        return document;
    }

    // Sends the document signal as the host does, with the target of a write to another file.
    static void Send(hs::ServiceID signal, const hs::UIDRef& document, const hs::IDFile& file,
                     const hs::IDFile* target = nullptr)
    {
        const hs::InterfacePtr<hs::IDocumentSignalData> data(
            hs::CreateObject2<hs::IDocumentSignalData>(hs::kDocumentSignalDataBoss));
        // A fatal failure in this helper leaves just the helper, not the calling test; the test
        // goes on and fails on its own expectations.
        ASSERT_TRUE(data);
        data->Set(document, file, target);
        auto* signalMgr = new hs::SignalMgr(signal, document.GetDataBase());
        signalMgr->AddData(hs::IID_IDOCUMENTSIGNALDATA, data.get());
        // SetUp registers one provider, so exactly one responder is expected to be reached. A
        // result of 0 would mean that the signal is not among the ids the provider lists.
        EXPECT_EQ(hs::SignalMgr::Send(*signalMgr), 1);
        // Gives back the reference that came with new. The check above is non-fatal, so this line
        // is reached even when it fails.
        signalMgr->Release();
    }

    static fs::path RepositoryFolder(int documentId)
    {
        return KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetPaginasPath(documentId);
    }

    // Lists the regular files in the whole data folder of the user, so a save to a wrong subfolder
    // shows up too. A folder that does not exist yet counts as empty. The iteration order is
    // unspecified; the tests compare lists of at most one path, and longer ones would need
    // sorting.
    static std::vector<fs::path> RepositoryFiles()
    {
        std::vector<fs::path> files;
        const fs::path root = GetLocalDataFolder(L"ana");
        if (fs::exists(root))
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        return files;
    }

    static int FrameEi(const hs::UIDRef& document)
    {
        std::vector<KelPageItem> items;
        KelDocument(document).GetPageItems(items, true, false, false, false);
        // -1 means that no page item was found, which keeps that case apart from 0, the value of a
        // frame that exists but has lost its EI.
        return items.empty() ? -1 : items.front().GetStoredEiId();
    }

    // Members are destroyed in reverse order: the host goes before the plug-in it loaded, the
    // plug-in before the resources it points to, and the temporary home last of these.
    TestTemporaryHome home_;
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    FakeModelUtils* model_ = nullptr;
};

TEST_F(DocWchResponderTest, TheProviderListsTheSevenDocumentSignals)
{
    DocWchServiceProvider provider(nullptr);
    hs::PMString name;
    provider.GetName(&name);
    EXPECT_EQ(name.GetUTF8String(), "Vy DocWatch Responder Service");
    EXPECT_EQ(provider.GetServiceID(), hs::ServiceID(0xE0D));
    EXPECT_TRUE(provider.HasMultipleIDs());
    // The list already holds one entry, so clearing or overwriting it would be noticed. The
    // expected result has eight entries: the 1 from here and then the seven signals.
    hs::K2Vector<hs::ServiceID> ids{hs::ServiceID(1)};
    provider.GetServiceIDs(ids);
    const std::vector<hs::ServiceID> expected{hs::ServiceID(1),     hs::ServiceID(0xE0D), hs::ServiceID(0xE0F),
                                              hs::ServiceID(0xE10), hs::ServiceID(0xE12), hs::ServiceID(0xE14),
                                              hs::ServiceID(0xE16), hs::ServiceID(0xE19)};
    EXPECT_EQ(std::vector<hs::ServiceID>(ids.begin(), ids.end()), expected) << "appended, in order";
}

TEST_F(DocWchResponderTest, ASystemDocumentOpenedFromAnywhereIsSavedAgainIntoTheRepositoryAfterTheOpen)
{
    const hs::IDFile file = WriteDocument(home_.Path() / "elsewhere" / "front.page.hsd", kSystemDocumentId);
    hs::UIDRef document;
    // Goes to the document manager directly, because the Open helper would already have run the
    // scheduled save before the checks below.
    ASSERT_EQ(host_->GetDocuments().Open(file, true, &document), hs::kSuccess);
    EXPECT_FALSE(model_->placingImage) << "set before the open, cleared after it";
    // Only the last extension is replaced: front.page.hsd is stored as front.page.indd, with the
    // inner dot kept.
    const fs::path saved = RepositoryFolder(kSystemDocumentId) / "front.page.indd";
    EXPECT_FALSE(fs::exists(saved)) << "scheduled, not run inside the signal";
    host_->GetCommands().RunScheduledCommands();
    EXPECT_TRUE(fs::exists(saved));

    // Opened again from its repository file, it is saved again to the same path.
    host_->GetDocuments().Close(document);
    const auto before = fs::last_write_time(saved);
    // Moves the file's time back by an hour. The second save may follow the first within the
    // resolution of the file clock, and comparing with the unshifted time could then miss it.
    fs::last_write_time(saved, before - std::chrono::hours(1));
    Open(hs::IDFile(saved));
    EXPECT_GT(fs::last_write_time(saved), before - std::chrono::hours(1));
    // One path in the list also shows that the second save did not create another file beside the
    // first.
    EXPECT_EQ(RepositoryFiles(), std::vector<fs::path>{saved});
}

TEST_F(DocWchResponderTest, ForeignConvertedAndSilentlyOpenedDocumentsAreNotSaved)
{
    Open(WriteDocument(home_.Path() / "open" / "foreign.hsd", 0));
    // The file has the full system record and differs from one that would be saved only in its
    // version, 5.0, which makes the host convert it on opening.
    Open(WriteDocument(home_.Path() / "open" / "old.hsd", kSystemDocumentId, hs::DocumentFile::Version{5, 0}));
    // Set after the first two opens, so that their result does not depend on it.
    host_->GetSettings().silentOpen = true;
    Open(WriteDocument(home_.Path() / "open" / "silent.hsd", kSystemDocumentId));
    EXPECT_EQ(RepositoryFiles(), std::vector<fs::path>{});
}

// The repository holds the working copies: a read-only copy of a system document, and a file of
// the working copy's name opened from elsewhere while the working copy is open, are not saved there.
TEST_F(DocWchResponderTest, NeitherAReadOnlyCopyNorAFileOfAnOpenWorkingCopysNameIsSavedOverIt)
{
    // The file is placed where the responder itself would save it, so opening it writes back to
    // its own path and the folder still holds one file.
    const fs::path working = RepositoryFolder(kSystemDocumentId) / "front.indd";
    Open(WriteDocument(working, kSystemDocumentId));
    ASSERT_EQ(RepositoryFiles(), std::vector<fs::path>{working});
    // Opening the working copy has already journalled its own save. Only the entries from this
    // index on belong to the two opens below.
    const std::size_t before = host_.GetJournal().Texts("document").size();

    // The name front-SL would not collide with front.indd, so it is the read-only mark that has to
    // prevent the save here.
    Open(WriteDocument(home_.Path() / "SoloLectura" / "front-SL.hsd", kSystemDocumentId,
                       hs::DocumentFile::kCurrentVersion, true));
    // Here the document is writable, but front.hsd would become front.indd, the path of the
    // working copy that is still open.
    Open(WriteDocument(home_.Path() / "elsewhere" / "front.hsd", kSystemDocumentId));

    EXPECT_EQ(RepositoryFiles(), std::vector<fs::path>{working});
    const std::vector<std::string> journal = host_.GetJournal().Texts("document");
    // The file list alone could not show an overwritten working copy, since the path stays the
    // same; the journal would show the save.
    for (std::size_t i = before; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].find("save"), std::string::npos) << journal[i];
}

TEST_F(DocWchResponderTest, TheOpeningSignalSetsThePlacingFlag)
{
    // No a.hsd is ever written and the document is null: the flag has to follow from the signal
    // alone.
    Send(hs::kBeforeOpenDocSignal, hs::UIDRef(), hs::IDFile(home_.Path() / "a.hsd"));
    EXPECT_TRUE(model_->placingImage);
    Send(hs::kAfterOpenDocSignal, hs::UIDRef(), hs::IDFile(home_.Path() / "a.hsd"));
    EXPECT_FALSE(model_->placingImage) << "cleared also for a null document";
}

// A file that a write to another file named is detached from the system when it is opened before
// the write's end; with the document's transient value 13 set only its records are reset.
TEST_F(DocWchResponderTest, ACopyOpenedBeforeTheWriteEndsLosesTheSystemsData)
{
    const hs::IDFile original = WriteDocument(home_.Path() / "open" / "original.hsd", kSystemDocumentId);
    const hs::IDFile copy = WriteDocument(home_.Path() / "open" / "copy.hsd", kSystemDocumentId);
    const hs::IDFile value13Copy = WriteDocument(home_.Path() / "open" / "copy13.hsd", kSystemDocumentId);
    // This open saves original.indd into the repository, the one file expected there at the end of
    // the first part.
    const hs::UIDRef source = Open(original);
    const hs::InterfacePtr<IVyTransDocData> transient(source, IVyTransDocData::kDefaultIID);
    ASSERT_TRUE(transient);

    Send(hs::kBeforeSaveACopyDocSignal, source, original, &copy);
    // Changed between the two signals. It is still true when the first copy is opened below, yet
    // that copy is detached in full, so what counts is the value at the time its write was
    // announced.
    static_cast<FakeVyTransDocData*>(transient.get())->getValue13Answer = true;
    Send(hs::kBeforeSaveACopyDocSignal, source, original, &value13Copy);

    // No signal for the end of a write has been sent so far, so both targets still count as being
    // written.
    const hs::UIDRef detached = Open(copy);
    EXPECT_EQ(KelDocument(detached).GetDocumentId(), 0);
    EXPECT_EQ(FrameEi(detached), 0) << "frames keep only their binary ids";
    const hs::UIDRef reset = Open(value13Copy);
    EXPECT_EQ(KelDocument(reset).GetDocumentId(), 0);
    EXPECT_EQ(FrameEi(reset), kFrameExtraEi) << "frame records stay";
    EXPECT_EQ(RepositoryFiles(), std::vector<fs::path>{RepositoryFolder(kSystemDocumentId) / "original.indd"})
        << "the copies stay where they were written, no system documents any more";

    // After the write ends the same files open unchanged.
    host_->GetDocuments().Close(detached);
    host_->GetDocuments().Close(reset);
    static_cast<FakeVyTransDocData*>(transient.get())->getValue13Answer = false;
    Send(hs::kBeforeSaveACopyDocSignal, source, original, &copy);
    // Ends the announced write, which must make the responder forget the target's path.
    Send(hs::kAfterSaveACopyDocSignal, source, original, &copy);
    // The file is written again with its system record at the very path the signals named, so a
    // path still remembered would be recognised and the record lost.
    const hs::UIDRef kept = Open(WriteDocument(home_.Path() / "open" / "copy.hsd", kSystemDocumentId));
    EXPECT_EQ(KelDocument(kept).GetDocumentId(), kSystemDocumentId);
    EXPECT_EQ(FrameEi(kept), kFrameExtraEi);
}

// The host's own write to another file (0x15F slot 6) ends with 0xE16: a later open keeps the data.
TEST_F(DocWchResponderTest, ACopyWrittenByTheHostKeepsItsDataWhenOpenedLater)
{
    const hs::UIDRef source = Open(WriteDocument(home_.Path() / "open" / "original.hsd", kSystemDocumentId));
    const hs::IDFile target(home_.Path() / "open" / "later.hsd");
    // The host sends the whole signal sequence itself here, so the write has ended by the time
    // SaveACopy returns.
    ASSERT_EQ(host_->GetDocuments().SaveACopy(source, &target), hs::kSuccess);
    const hs::UIDRef copy = Open(target);
    EXPECT_EQ(KelDocument(copy).GetDocumentId(), kSystemDocumentId);
    EXPECT_EQ(FrameEi(copy), kFrameExtraEi);
}

// In local mode the known users go into every document about to be written and come from every
// document opened; outside it neither.
TEST_F(DocWchResponderTest, LocalUsersTravelWithTheDocumentsOnlyInLocalMode)
{
    const auto writeWithUser = [this](const std::string& name, const std::wstring& user) {
        hs::DocBuilder builder;
        VyLocalLoginDocData(builder.GetDocument()).SetPairs({{user, L"secret"}});
        const fs::path file = home_.Path() / "users" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
        ZiDocument(builder.GetDocument()).Close();
        return hs::IDFile(file);
    };
    // Reads the pairs held by the open document, not those in its file, so the checks after a save
    // see what was put in before writing.
    const auto storedUsers = [](const hs::UIDRef& document) {
        VyLocalLoginUtils::Users users;
        VyLocalLoginDocData(document).CopyPairsTo(users);
        return users;
    };
    VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    const hs::UIDRef server = Open(writeWithUser("server.hsd", L"carl"));
    EXPECT_EQ(login.GetKnownUsers().count(L"carl"), 0u) << "not in local mode";
    // The document has only been opened, so it is marked as changed to give Save something to
    // write.
    server.GetDataBase()->SetModified(hs::kTrue);
    ASSERT_EQ(host_->GetDocuments().Save(server), hs::kSuccess);
    EXPECT_EQ(storedUsers(server), (VyLocalLoginUtils::Users{{L"carl", L"secret"}})) << "left as it was";

    login_->standalone = true;
    const hs::UIDRef local = Open(writeWithUser("local.hsd", L"dora"));
    EXPECT_EQ(login.GetKnownUsers().count(L"dora"), 1u);
    // Adds a user that is in none of the files. A document whose pairs equal the known users
    // therefore cannot simply have kept its own.
    ASSERT_TRUE(login.Login(L"eva", L"e"));
    const VyLocalLoginUtils::Users known = login.GetKnownUsers();

    // Save (0xE10), save as (0xE12) and the write to another file (0xE14) store them.
    server.GetDataBase()->SetModified(hs::kTrue);
    ASSERT_EQ(host_->GetDocuments().Save(server), hs::kSuccess);
    EXPECT_EQ(storedUsers(server), known);
    ASSERT_EQ(host_->GetDocuments().SaveAs(local, hs::IDFile(home_.Path() / "users" / "local2.hsd")), hs::kSuccess);
    EXPECT_EQ(storedUsers(local), known);
    // The user dora is already known with the same password, so this open adds nobody and the list
    // taken above remains the expected one.
    const hs::UIDRef copySource = Open(writeWithUser("copy-source.hsd", L"dora"));
    const hs::IDFile target(home_.Path() / "users" / "copy.hsd");
    ASSERT_EQ(host_->GetDocuments().SaveACopy(copySource, &target), hs::kSuccess);
    // The users go into the source document before its copy is written, so the source is what gets
    // examined.
    EXPECT_EQ(storedUsers(copySource), known);
}

// The configured folder's file of the same name replaces the link of each graphic frame, grouped
// or not, when the document opens; text frames and an unset folder leave the links alone. The
// configuration is read once per process: each case runs in its own.
class DocWchReimportTest : public DocWchResponderTest, public ::testing::WithParamInterface<bool>
{
protected:
    static void WritePng(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before a document refers to the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(kTinyPng.data()),
                   static_cast<std::streamsize>(kTinyPng.size()));
    }

    // The file URIs of the links of the graphic frames' contents, in page-item order.
    static std::vector<std::string> GraphicLinks(const hs::UIDRef& document)
    {
        const hs::InterfacePtr<hs::ILinkManager> links(
            hs::UIDRef(document.GetDataBase(), document.GetDataBase()->GetRootUID()), hs::IID_ILINKMANAGER);
        std::vector<std::string> uris;
        std::vector<KelPageItem> items;
        KelDocument(document).GetPageItems(items, true, false, true, true);
        for (const KelPageItem& item : items) {
            const hs::InterfacePtr<hs::IHierarchy> hierarchy(item.GetUIDRef(), hs::IID_IHIERARCHY);
            // An item without a hierarchy contributes no children. The links belong to the placed
            // content, which is a child of the frame, so the frame itself is not asked.
            for (hs::UID child : hierarchy ? hierarchy->GetChildren() : std::vector<hs::UID>()) {
                hs::UIDList found(document.GetDataBase());
                links->GetLinksOfObject(child, found);
                for (hs::UID link : found.GetUIDs())
                    uris.push_back(links->GetResourceURI(
                        hs::InterfacePtr<hs::ILink>(hs::UIDRef(document.GetDataBase(), link), hs::IID_ILINK)->GetResource())
                                       .GetURI());
            }
        }
        return uris;
    }
};

TEST_P(DocWchReimportTest, GraphicFramesAreRelinkedFromTheConfiguredFolder)
{
    const bool withFolder = GetParam();
    const fs::path folder = home_.Path() / "new images";
    // Written before the first document opens, since the configuration is read once. Both cases
    // turn the reimport on; without a folder just the path stays empty, so that alone decides.
    TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg",
                                 "[IMPORT]\nreimportimages=true\nreimportpath=" +
                                     (withFolder ? folder.string() : std::string()) + "\n");
    WritePng(home_.Path() / "old" / "a.png");
    WritePng(home_.Path() / "old" / "b.png");
    WritePng(folder / "a.png");
    WritePng(folder / "b.png");
    const fs::path file = home_.Path() / "open" / "images.hsd";
    {
        // The inner block ends the builder's life before the file is opened through the host.
        hs::DocBuilder builder;
        const hs::UID spread = builder.GetSpreads().front();
        const hs::UID loose = builder.AddFrame(spread, {0, 0, 50, 50});
        builder.AddPlacedFile(loose, hs::IDFile(home_.Path() / "old" / "a.png"));
        const hs::UID grouped = builder.AddFrame(spread, {60, 0, 110, 50});
        builder.AddPlacedFile(grouped, hs::IDFile(home_.Path() / "old" / "b.png"));
        builder.AddGroup({grouped});
        // A text frame stands beside the images to show that relinking passes over it: two links
        // are still expected, not three.
        hs::TextBuilder(builder).AddTextFrame(spread, {0, 60, 100, 160});
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(builder.WriteFile(hs::IDFile(file)));
        ZiDocument(builder.GetDocument()).Close();
    }
    const hs::UIDRef document = Open(hs::IDFile(file));
    const std::vector<std::string> links = GraphicLinks(document);
    const fs::path expectedFolder = withFolder ? folder : home_.Path() / "old";
    const auto url = [](const fs::path& path) {
        return hs::FileUtils::SysFileToFileURL(hs::IDFile(path)).GetUTF8String();
    };
    // The files in both folders have the same content and names, so the folder part of the URI is
    // what tells a replaced link from an old one.
    EXPECT_EQ(links, (std::vector<std::string>{url(expectedFolder / "a.png"), url(expectedFolder / "b.png")}));
}

INSTANTIATE_TEST_SUITE_P(Folder, DocWchReimportTest, ::testing::Bool());

} // namespace
