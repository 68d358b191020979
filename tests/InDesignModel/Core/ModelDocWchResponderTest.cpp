// The document-watch responder over the host stand-in's document signals, and the removal of the
// local files of closed documents, kept inside the local repository.

#include "DocWatchFixture.h"

#include "InDesignModel/Core/DocWchPendingRemovals.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "host/commands/data/IUIDListData.h"
#include "host/database/IDatabaseObserver.h"
#include "host/documents/DocumentManager.h"
#include "host/journal/Journal.h"
#include "host/notify/IObserver.h"
#include "host/notify/ISubject.h"
#include "host/objects/ObjectModel.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/services/ServiceRegistry.h"
#include "host/services/SignalMgr.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/TextFrames.h"
#include "host/framework/ModuleRegistrations.h"
#include "session/ZelLoginData.h"
#include "testing/LogFolderLines.h"
#include "testing/model/FakeZelContentManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace doc_watch_test {
namespace {

namespace fs = std::filesystem;

std::size_t CountWarnLines(const fs::path& folder)
{
    std::size_t count = 0;
    for (const std::string& line : ReadLogFolderLines(folder))
        count += line.find("[WARN]") != std::string::npos ? 1 : 0;
    return count;
}

void WriteFile(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// The notings and removals on a repository in a temporary folder.
class DocWchPendingRemovalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("docwatch");
        root_ = files_.Path() / "repository";
        outside_ = files_.Path() / "outside";
        fs::create_directories(root_);
        fs::create_directories(outside_);
    }
    void TearDown() override { Removals().RemoveNoted({}); }

    static DocWchPendingRemovals& Removals() { return DocWchPendingRemovals::GetInstance(); }
    static std::wstring Wide(const fs::path& path) { return path.wstring(); }
    std::size_t WarnLines() { return CountWarnLines(logs_.Path()); }

    TestTemporaryHome logs_;
    TestTemporaryHome files_;
    fs::path root_;
    fs::path outside_;
};

// Folders are noted and removed only strictly inside the repository; links in a removed folder go,
// their targets stay; files are deleted only when they are not folders; both lists end empty.
TEST_F(DocWchPendingRemovalsTest, RemovesOnlyInsideTheRepositoryAndNeverFollowsLinks)
{
    const fs::path document = root_ / "Documentos" / "12" / "doc.hsd";
    WriteFile(document);
    WriteFile(outside_ / "keep" / "target.txt");
    fs::create_symlink(outside_ / "keep", root_ / "Documentos" / "12" / "link");
    const fs::path atRoot = root_ / "top.hsd";
    WriteFile(atRoot);
    const fs::path foreign = outside_ / "other" / "doc.hsd";
    WriteFile(foreign);
    fs::create_symlink(outside_, root_ / "escape");
    const fs::path throughLink = root_ / "escape" / "other" / "doc.hsd";
    const fs::path deleted = root_ / "Temp" / "copy.hsd";
    WriteFile(deleted);
    const fs::path aFolder = root_ / "Temp" / "folder";
    fs::create_directories(aFolder);

    Removals().NoteFolder(Wide(document), root_);
    Removals().NoteFolder(Wide(atRoot), root_);
    Removals().NoteFolder(Wide(foreign), root_);
    Removals().NoteFolder(Wide(throughLink), root_);
    Removals().NoteFile(Wide(deleted));
    Removals().NoteFile(Wide(aFolder));
    EXPECT_EQ(Removals().GetFolders(), std::vector<std::wstring>{Wide(document)});
    EXPECT_EQ(WarnLines(), 3u) << "one line per dropped folder";

    Removals().RemoveNoted(root_);
    EXPECT_FALSE(fs::exists(root_ / "Documentos" / "12"));
    EXPECT_TRUE(fs::exists(root_ / "Documentos"));
    EXPECT_TRUE(fs::exists(outside_ / "keep" / "target.txt")) << "the link's target";
    EXPECT_TRUE(fs::exists(atRoot));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_FALSE(fs::exists(deleted));
    EXPECT_TRUE(fs::is_directory(aFolder)) << "a folder is not a file to delete";
    EXPECT_TRUE(Removals().GetFolders().empty());
    EXPECT_TRUE(Removals().GetFiles().empty());
}

// A noted folder that is swapped for a link to elsewhere before the removal is left alone.
TEST_F(DocWchPendingRemovalsTest, ChecksTheFolderAgainRightBeforeRemoving)
{
    const fs::path folder = root_ / "Documentos" / "13";
    WriteFile(folder / "doc.hsd");
    Removals().NoteFolder(Wide(folder / "doc.hsd"), root_);
    ASSERT_EQ(Removals().GetFolders().size(), 1u);

    fs::remove_all(folder);
    WriteFile(outside_ / "13" / "doc.hsd");
    fs::create_symlink(outside_ / "13", folder);
    Removals().RemoveNoted(root_);
    EXPECT_TRUE(fs::exists(outside_ / "13" / "doc.hsd"));
    EXPECT_TRUE(Removals().GetFolders().empty());
}

// The responder on the host's signals, with the login's local repository in a temporary home.
class ModelDocWchResponderTest : public DocWatchFixture
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        DocWatchFixture::SetUp();
        ZelLoginData::GetInstance().Attach();
        const hs::InterfacePtr<hs::IPMUnknown> workspace(hs::GetExecutionContextSession()->QueryWorkspace());
        loginData_ = hs::InterfacePtr<IZelLoginData>(workspace.get(), IZelLoginData::kDefaultIID);
        ASSERT_TRUE(loginData_);
        loginData_->SetLoginName(L"ana");
        root_ = fs::path(GetLocalDataFolder(L"ana"));
        VyLogger::GetInstance().SetFolder(logs_.Path());
    }
    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        loginData_.reset();
        DocWatchFixture::TearDown();
    }

    // A saved document marked for folder removal on close; its file.
    fs::path SavedDocument(const fs::path& file, bool removeFolder, bool deleteFile)
    {
        hs::DocBuilder document;
        fs::create_directories(file.parent_path());
        EXPECT_EQ(Documents().SaveAs(document.GetDocument(), hs::IDFile(file)), hs::kSuccess);
        const hs::InterfacePtr<IVyTransDocData> transient(document.GetDocument(), IVyTransDocData::kDefaultIID);
        transient->SetRemoveFolderOnClose(removeFolder);
        transient->SetDeleteFileOnClose(deleteFile);
        EXPECT_EQ(Documents().Close(document.GetDocument()), hs::kSuccess);
        return file;
    }

    TestTemporaryHome home_;
    TestTemporaryHome logs_;
    TestTemporaryHome elsewhere_;
    hs::InterfacePtr<IZelLoginData> loginData_;
    fs::path root_;
};

// The provider answers with its name and its seven signals, the first as its service ID.
TEST_F(ModelDocWchResponderTest, ProviderAnswersForTheSevenSignals)
{
    const std::vector<hs::IPMUnknown*> providers = Host()->GetServices().FindProviders(hs::ServiceID{3609});
    hs::IK2ServiceProvider* found = nullptr;
    for (hs::IPMUnknown* provider : providers) {
        const hs::InterfacePtr<hs::IK2ServiceProvider> service(provider, hs::IID_IK2SERVICEPROVIDER);
        hs::PMString name;
        service->GetName(&name);
        if (name == hs::PMString("Vy Model DocWatch Responder Service"))
            found = service.get();
    }
    ASSERT_TRUE(found);
    hs::K2Vector<hs::ServiceID> ids;
    found->GetServiceIDs(ids);
    EXPECT_EQ(ids, (hs::K2Vector<hs::ServiceID>{hs::ServiceID{3596}, hs::ServiceID{3599}, hs::ServiceID{3601},
                                                 hs::ServiceID{3609}, hs::ServiceID{3610}, hs::ServiceID{515},
                                                 hs::ServiceID{539}}));
    EXPECT_EQ(found->GetServiceID(), hs::ServiceID{3596});
    EXPECT_TRUE(found->HasMultipleIDs());
    EXPECT_FALSE(found->IsDefaultServiceProvider());
    EXPECT_EQ(found->GetInstantiationPolicy(), 0);
}

// Closing documents: the folder of one inside the repository goes, one outside stays (with a WARN
// line), folder removal wins over file deletion, and a document without removal marks is left.
TEST_F(ModelDocWchResponderTest, ClosedDocumentsLeaveOnlyTheirRepositoryFolders)
{
    const fs::path inside = SavedDocument(root_ / "Documentos" / "12" / "doc.hsd", true, true);
    EXPECT_FALSE(fs::exists(inside.parent_path()));
    EXPECT_TRUE(fs::exists(root_ / "Documentos"));

    const fs::path outside = SavedDocument(elsewhere_.Path() / "mine" / "doc.hsd", true, false);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(CountWarnLines(logs_.Path()), 1u);

    const fs::path file = SavedDocument(root_ / "Temp" / "copy.hsd", false, true);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(file.parent_path()));

    const fs::path kept = SavedDocument(root_ / "Temp" / "kept.hsd", false, false);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(DocWchPendingRemovals::GetInstance().GetFolders().empty());
    EXPECT_TRUE(DocWchPendingRemovals::GetInstance().GetFiles().empty());
}

// A document opened from its folder in the repository and closed with folder removal (as the undo
// of a check-out closes it) takes the folder with it; the repository's other folders stay.
TEST_F(ModelDocWchResponderTest, ClosingRemovingTheFolderTakesTheDocumentsRepositoryFolder)
{
    const fs::path file = root_ / "Paginas" / "812" / "p812(00003).indd";
    WriteFile(root_ / "Paginas" / "813" / "other.indd");
    {
        hs::DocBuilder saved;
        fs::create_directories(file.parent_path());
        ASSERT_EQ(Documents().SaveAs(saved.GetDocument(), hs::IDFile(file)), hs::kSuccess);
        ASSERT_EQ(Documents().Close(saved.GetDocument()), hs::kSuccess);
    }
    KelDocument document;
    ASSERT_TRUE(document.Open(file.wstring(), true));
    ASSERT_TRUE(document.SetDocumentId(812));
    WriteFile(file.parent_path() / "p812(00003).vyal");

    document.CloseRemovingFolder();

    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_TRUE(fs::exists(root_ / "Paginas" / "813" / "other.indd"));
    EXPECT_TRUE(DocWchPendingRemovals::GetInstance().GetFolders().empty());
}

// An opened document gets the document observer and the database observer, the document is
// detached from both before it closes.
TEST_F(ModelDocWchResponderTest, OpenedDocumentsGetBothObserversUntilTheyClose)
{
    SaveCloseReopen();
    const hs::UIDRef document = Builder().GetDocument();
    const hs::InterfacePtr<hs::IObserver> observer(document, KelDocObserver::kObserverIID);
    const hs::InterfacePtr<hs::ISubject> subject(document, hs::IID_ISUBJECT);
    const hs::InterfacePtr<hs::IDatabaseObserver> dbObserver(document, hs::PMIID{0xC1A2D});
    EXPECT_TRUE(subject->IsAttached(observer.get(), hs::ProtocolID{4114}, KelDocObserver::kObserverIID));
    EXPECT_TRUE(DataBase()->IsObserverRegistered(dbObserver.get()));
}

// While the session opens documents silently, an opened document gets no observer of any kind.
TEST_F(ModelDocWchResponderTest, ASilentlyOpenedDocumentIsLeftWithoutObservers)
{
    loginData_->SetContentAutoUpdate(true);
    const hs::UID story = hs::text::NewStory(DataBase(), true);
    Host()->GetSettings().silentOpen = true;
    SaveCloseReopen();
    Host()->GetSettings().silentOpen = false;

    const hs::UIDRef document = Builder().GetDocument();
    const hs::InterfacePtr<hs::IObserver> observer(document, KelDocObserver::kObserverIID);
    const hs::InterfacePtr<hs::ISubject> subject(document, hs::IID_ISUBJECT);
    const hs::InterfacePtr<hs::IDatabaseObserver> dbObserver(document, hs::PMIID{0xC1A2D});
    for (const hs::ProtocolID protocol : {hs::ProtocolID{11306}, hs::ProtocolID{4114}, hs::ProtocolID{1281}})
        EXPECT_FALSE(subject->IsAttached(observer.get(), protocol, KelDocObserver::kObserverIID)) << protocol.Get();
    EXPECT_FALSE(DataBase()->IsObserverRegistered(dbObserver.get()));
    const hs::UIDRef storyRef(DataBase(), story);
    const hs::InterfacePtr<hs::IObserver> storyObserver(storyRef, hs::PMIID{0xC1A32});
    const hs::InterfacePtr<hs::ISubject> storySubject(storyRef, hs::IID_ISUBJECT);
    EXPECT_FALSE(storySubject->IsAttached(storyObserver.get(), hs::IID_ITEXTMODEL_STORY, hs::PMIID{0xC1A32},
                                          hs::ISubject::kBothAttachments));
}

// Created stories and an opened document's stories get the story observer only while the content
// auto-update switch is on.
TEST_F(ModelDocWchResponderTest, StoryObserversFollowTheSwitch)
{
    const auto attached = [this](hs::UID story) {
        const hs::UIDRef ref(DataBase(), story);
        const hs::InterfacePtr<hs::IObserver> observer(ref, hs::PMIID{0xC1A32});
        const hs::InterfacePtr<hs::ISubject> subject(ref, hs::IID_ISUBJECT);
        return observer && subject &&
               subject->IsAttached(observer.get(), hs::IID_ITEXTMODEL_STORY, hs::PMIID{0xC1A32},
                                   hs::ISubject::kBothAttachments);
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        loginData_->SetContentAutoUpdate(on);
        const hs::UID story = hs::text::NewStory(DataBase(), true);
        EXPECT_EQ(attached(story), on) << "a created story";
        if (on) {
            SaveCloseReopen();
            EXPECT_TRUE(attached(story)) << "a story of an opened document";
        }
    }
}

// Stories deleted: with the switch on, the stories the signal lists lose their story observer; with
// it off they keep it. The host's own deletion signals stories already gone: nothing to detach, no
// error.
TEST_F(ModelDocWchResponderTest, DeletedStoriesLoseTheirStoryObserverWhileTheSwitchIsOn)
{
    const auto attached = [this](hs::UID story) {
        const hs::UIDRef ref(DataBase(), story);
        const hs::InterfacePtr<hs::IObserver> observer(ref, hs::PMIID{0xC1A32});
        const hs::InterfacePtr<hs::ISubject> subject(ref, hs::IID_ISUBJECT);
        return subject->IsAttached(observer.get(), hs::IID_ITEXTMODEL_STORY, hs::PMIID{0xC1A32},
                                   hs::ISubject::kBothAttachments);
    };
    // The host's stories-deleted signal listing the stories.
    const auto signalDeleted = [this](const std::vector<hs::UID>& stories) {
        hs::UIDList list(DataBase());
        for (const hs::UID story : stories)
            list.Append(story);
        const hs::InterfacePtr<hs::IUIDListData> data(static_cast<hs::IUIDListData*>(
            hs::CreateObject(hs::kStorySignalDataBoss, hs::IID_ISTORYSIGNALUIDLISTDATA)));
        data->Set(list);
        auto* signal = new hs::SignalMgr(hs::kStoriesDeletedSignal, DataBase());
        signal->AddData(hs::IID_ISTORYSIGNALUIDLISTDATA, data.get());
        hs::SignalMgr::Send(*signal);
        signal->Release();
    };
    loginData_->SetContentAutoUpdate(true);
    const hs::UID first = hs::text::NewStory(DataBase(), true);
    const hs::UID second = hs::text::NewStory(DataBase(), true);
    ASSERT_TRUE(attached(first) && attached(second));

    loginData_->SetContentAutoUpdate(false);
    signalDeleted({first});
    EXPECT_TRUE(attached(first)) << "switch off: left alone";
    loginData_->SetContentAutoUpdate(true);
    signalDeleted({first});
    EXPECT_FALSE(attached(first));
    EXPECT_TRUE(attached(second)) << "not listed";

    const std::size_t errors = CountErrorLines();
    Host().GetJournal().Clear();
    hs::text::DeleteStories(DataBase(), {second});
    EXPECT_EQ(Host().GetJournal().Lines("signal"),
              std::vector<std::string>{"signal: 0x21B to " + hs::ToHex(kModelDocWchResponderBoss)});
    EXPECT_EQ(CountErrorLines(), errors);
}

constexpr hs::ImplementationID kFailingUploadContentsImpl{0x7F105903};

} // namespace

HS_REGISTER_IMPLEMENTATION(FakeZelContentManager, kFailingUploadContentsImpl);

namespace {

// The model plug-in with a recording content manager on the session workspace.
class ModelDocWchContentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("docwatch");
        resources_ = ZelModelResources();
        for (auto& addIn : resources_.addIns)
            for (auto& binding : addIn.interfaces)
                if (binding.iid == IZelContentManager::kDefaultIID)
                    binding.impl = kFailingUploadContentsImpl;
        model_ = std::make_unique<hs::PlugIn>(&resources_);
        ASSERT_TRUE(host_.LoadPlugIn(model_.get()));
        const hs::InterfacePtr<IZelContentManager> contents(host_->GetWorkspaceRef(), IZelContentManager::kDefaultIID);
        contents_ = static_cast<FakeZelContentManager*>(contents.get());
    }

    TestTemporaryHome logs_;
    TestTemporaryHome files_;
    hs::PlugInResources resources_;
    std::unique_ptr<hs::PlugIn> model_;
    hs::TestHost host_;
    FakeZelContentManager* contents_ = nullptr;
};

// A save uploads the cached content of a system document and then writes the content context; a
// document of no system only writes the context, a read-only copy neither.
TEST_F(ModelDocWchContentsTest, ASavedDocumentUploadsItsContentsAndWritesTheContext)
{
    struct Row {
        const char* name;
        std::int32_t documentId;
        bool readOnly;
        std::vector<RecordedCall> calls;
    };
    const Row rows[] = {
        {"system document", 77, false, {{"SaveDocumentContents", {"77"}}, {"SaveContext", {}}}},
        {"document of no system", 0, false, {{"SaveContext", {}}}},
        {"read-only copy", 77, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hs::DocBuilder document;
        {
            KelDocument kelDocument(document.GetDocument());
            if (row.documentId != 0) {
                ASSERT_TRUE(kelDocument.SetDocumentId(row.documentId));
            }
            kelDocument.SetReadOnly(row.readOnly);
        }
        contents_->RecordedCalls::Clear();
        hs::DocumentManager& documents = host_->GetDocuments();
        ASSERT_EQ(documents.SaveAs(document.GetDocument(), hs::IDFile(files_.Path() / "saved.hsd")), hs::kSuccess);
        EXPECT_EQ(contents_->Calls(), row.calls);
        EXPECT_EQ(documents.Close(document.GetDocument()), hs::kSuccess);
    }
    EXPECT_EQ(CountLogErrorLines(logs_.Path()), 0u);
}

// The same, with an upload of a saved document's contents that throws.
class ModelDocWchFailingUploadTest : public ModelDocWchContentsTest
{
protected:
    void SetUp() override
    {
        ModelDocWchContentsTest::SetUp();
        contents_->ThrowOn("SaveDocumentContents");
    }
};

// The upload after a save throws: one ERROR line, the rest of that signal (the context file) is
// skipped, and the host goes on: the save succeeded, the document saves again and closes.
TEST_F(ModelDocWchFailingUploadTest, AThrowingUploadIsLoggedOnceAndTheHostGoesOn)
{
    hs::DocBuilder document;
    ASSERT_TRUE(KelDocument(document.GetDocument()).SetDocumentId(77));
    const hs::IDFile file(files_.Path() / "saved.hsd");
    hs::DocumentManager& documents = host_->GetDocuments();
    ASSERT_EQ(documents.SaveAs(document.GetDocument(), file), hs::kSuccess);
    EXPECT_EQ(contents_->Names(), std::vector<std::string>{"SaveDocumentContents"});
    EXPECT_EQ(CountLogErrorLines(logs_.Path()), 1u);
    EXPECT_TRUE(fs::exists(files_.Path() / "saved.hsd"));

    ASSERT_EQ(documents.SaveAs(document.GetDocument(), file), hs::kSuccess);
    EXPECT_EQ(CountLogErrorLines(logs_.Path()), 2u);
    EXPECT_EQ(documents.Close(document.GetDocument()), hs::kSuccess);
    EXPECT_EQ(CountLogErrorLines(logs_.Path()), 2u);
}

} // namespace
} // namespace doc_watch_test
