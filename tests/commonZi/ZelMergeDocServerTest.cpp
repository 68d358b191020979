// Merges against the simulated content server: the server's last version of an open document, a
// downloaded record by its type, and server file names that are not one plain component.

#include "commonZi/ZelMergeDoc.h"

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "KelTestBlobs.h"
#include "RecordingContentMerger.h"
#include "common/VyException.h"
#include "common/VyLocalDataFolder.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/IDFile.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/framework/CObserver.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Faults.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetLastDocument.h"
#include "soap/Commands/SDInfoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zel_merge_doc_server_test
{

namespace fs = std::filesystem;

constexpr hs::PMIID kDocObserverIID{0xC1A2E};
constexpr int kGetLastDocument = 69;
constexpr int kDownloadDoc = 49;
constexpr int kDocumentId = 7;
constexpr int kPageId = 101;

// The slots (or fields) of a row of `count` items: the given ones, empty everywhere else.
SimValue Row(int count, const std::map<int, SimValue>& set)
{
    std::vector<SimValue> items(static_cast<std::size_t>(count), SimValue::Empty());
    for (const auto& [index, value] : set)
        items.at(static_cast<std::size_t>(index)) = value;
    return SimValue::Array(std::move(items));
}

// An attached file: received under `storedAs`, answered as `name`.
SimValue AttachedFile(const std::string& storedAs, const std::string& bytes, const std::wstring& name)
{
    return SimValue::File("DocumentFile", storedAs + ":" + std::to_string(bytes.size()), bytes, name);
}

// An SDInfoDoc row: id, version, name at 2, type, the file at 5 and one page row (page 1 of the
// document is page id 101, order 3, EI 60).
SimValue InfoDocRow(int version, const std::wstring& name, int type, SimValue file = SimValue::Empty())
{
    const SimValue page = Row(20, {{0, SimValue::Int(kPageId)}, {7, SimValue::Int(1)}, {8, SimValue::Int(3)},
                                   {19, SimValue::Int(60)}});
    return Row(SDInfoDoc::kFieldCount, {{0, SimValue::Int(kDocumentId)},
                                        {1, SimValue::Int(version)},
                                        {2, SimValue::String(name)},
                                        {3, SimValue::Int(type)},
                                        {5, std::move(file)},
                                        {7, SimValue::Array({page})}});
}

// What the content merger was given, and how many documents were open inside its merge.
struct MergerCalls : ContentMergerCalls {
    std::size_t openDocumentsDuringMerge = 0;
};

// Documents closed so far, and those of them marked to have their file deleted on close.
struct Closes {
    int closed = 0;
    int markedForDeletion = 0;
};

// A document's transient record with plain fields; counts its document's close.
class TransientData final : public hs::CPMUnknown<IVyTransDocData>
{
public:
    TransientData(hs::IPMUnknown* boss, Closes& closes) : CPMUnknown(boss), closes_(closes) {}
    ~TransientData() override
    {
        ++closes_.closed;
        if (deleteFile_)
            ++closes_.markedForDeletion;
    }
    void SetDeleteFileOnClose(bool value) override { deleteFile_ = value; }
    bool GetDeleteFileOnClose() const override { return deleteFile_; }
    void SetCloseRequested(bool value) override { closeRequested_ = value; }
    bool IsCloseRequested() const override { return closeRequested_; }
    void SetCeId(hs::int32) override {}
    hs::int32 GetCeId() const override { return 0; }
    void SetPrivilegeScopeId(hs::int32) override {}
    hs::int32 GetPrivilegeScopeId() const override { return 0; }
    void SetInstPubId(hs::int32) override {}
    hs::int32 GetInstPubId() const override { return 0; }
    void SetValue13(bool) override {}
    bool GetValue13() const override { return false; }
    void SetRemoveFolderOnClose(bool) override {}
    bool GetRemoveFolderOnClose() const override { return false; }
    void SetPreviewResolution(hs::int32) override {}
    hs::int32 GetPreviewResolution() const override { return 0; }
    void SetPreviewScale(hs::int32) override {}
    hs::int32 GetPreviewScale() const override { return 0; }
    void SetPreviewFixedWidth(hs::int32) override {}
    hs::int32 GetPreviewFixedWidth() const override { return 0; }

private:
    Closes& closes_;
    bool deleteFile_ = false;
    bool closeRequested_ = false;
};

/**
    The profile folder, the simulated server and an open page document (id 7, version 3, written
    to a file) with three frames: box 1 (EI 11, not checked out) and box 3 (EI 13, layout checked
    out) at x 10, box 4 (EI 14, content checked out) at x 10. The server's version moved every
    frame to x 300 and adds box 2 (EI 12).
*/
class ZelMergeDocServerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        InstallTestBlobs();
        utils_ = InstallWorkspaceFake<FakeModelUtils>();
        hs::InstallAddIn(hs::kDocBoss, kDocObserverIID,
                         [](hs::IPMUnknown* boss) { return new hs::CObserver(boss, kDocObserverIID); });
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [this](hs::IPMUnknown* boss) { return new TransientData(boss, closes_); });
        repository_ = fs::path(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName()));

        openFile_ = home_.Path() / "work" / "p7.hsd";
        fs::create_directories(openFile_.parent_path());
        WriteDocument(openFile_, 10, false);
        ASSERT_TRUE(open_.Open(openFile_.wstring(), true));
        open_.SetDocumentId(kDocumentId);
        open_.SetDocType(1);
        open_.SetVersion(3);
        VyZiPageData(open_.GetPageByIndex(0)).SetPageId(kPageId);
        open_.SetEiInfo(13, 0, kPageId, false, true);
        open_.SetEiInfo(14, 0, kPageId, true, false);
        open_.SaveDocData();
        ASSERT_TRUE(open_.Save());

        const fs::path served = home_.Path() / "served.hsd";
        WriteDocument(served, 300, true);
        serverVersion_ = server_call_test::ReadFile(served);
        fs::remove(served);
    }

    void TearDown() override
    {
        SetContentMergerFactory(nullptr);
        ServerCallTest::TearDown();
    }

    // A document of one page with the fixture's frames at x, box 2 only when `withNew`; written
    // to the file and closed.
    static void WriteDocument(const fs::path& file, double x, bool withNew)
    {
        hs::DocBuilder builder({600, 800, false, 1});
        hs::TextBuilder text(builder);
        const hs::UID spread = builder.GetSpreads().front();
        const auto frame = [&](int eiId, int boxId, double top) {
            KelPageItem item(hs::UIDRef(builder.GetDataBase(),
                                        text.AddTextFrame(spread, {x, top, x + 100, top + 50}, text.AddStory("t"))));
            item.SetEiId(eiId);
            item.SetBoxId(boxId);
        };
        frame(11, 1, 100);
        if (withNew)
            frame(12, 2, 200);
        frame(13, 3, 300);
        frame(14, 4, 400);
        ASSERT_TRUE(builder.WriteFile(hs::IDFile(file)));
        ZiDocument(builder.GetDocument()).Close();
    }

    KelRepositorioLocal Repository() const { return KelRepositorioLocal(repository_.wstring()); }
    fs::path VersionFolder() const { return fs::path(Repository().GetDocumentosPath(kDocumentId)); }
    fs::path TempFolder() const { return fs::path(Repository().GetTempPath()); }

    static std::size_t OpenDocumentCount()
    {
        std::vector<ZiDocument> open;
        GetOpenDocuments(open);
        return open.size();
    }

    // The left edge of the open document's frame with the box id; nullopt when it has none.
    std::optional<double> LeftOfBox(int boxId) const
    {
        std::vector<KelPageItem> frames;
        open_.GetPageItems(frames, true, false, true, false);
        for (const KelPageItem& frame : frames) {
            if (frame.GetBoxId() == boxId)
                return frame.GetTransformedBounds().Left();
        }
        return std::nullopt;
    }


    // Every regular file below the profile folder with its bytes, the logs left out.
    std::map<fs::path, std::string> Files() const
    {
        std::map<fs::path, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
            if (entry.is_regular_file() && entry.path().parent_path() != LogFolder())
                files[entry.path()] = server_call_test::ReadFile(entry.path());
        }
        return files;
    }

    void InstallMerger()
    {
        SetContentMergerFactory([this](KelDocument&) {
            return std::make_unique<RecordingContentMerger>(calls_, [this](const std::wstring&) {
                std::vector<ZiDocument> open;
                GetOpenDocuments(open);
                calls_.openDocumentsDuringMerge = open.size();
                return true;
            });
        });
    }

    int ErrorLines() const
    {
        const std::string logs = server_call_test::ReadLogs(LogFolder());
        int count = 0;
        for (std::size_t at = logs.find("ERROR"); at != std::string::npos; at = logs.find("ERROR", at + 1))
            ++count;
        return count;
    }

    // Before the host: the documents' transient records count into it until the host is gone.
    Closes closes_;
    hs::TestHost host_;
    FakeModelUtils* utils_ = nullptr;
    fs::path repository_;
    fs::path openFile_;
    KelDocument open_;
    std::string serverVersion_;
    MergerCalls calls_;
};

TEST_F(ZelMergeDocServerTest, ServerVersionIsDownloadedMergedSavedAndItsCopyDeleted)
{
    server_.SetAnswer(kGetLastDocument,
                      SimAnswer::Data({InfoDocRow(4, L"p7.hsd", 1, AttachedFile("p7(4).hsd", serverVersion_, L"p7(4).hsd"))}));
    const std::size_t openBefore = OpenDocumentCount();
    const Closes closesBefore = closes_;

    EXPECT_TRUE(ZelMergeDoc().MergeServerVersion(kDocumentId));

    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kGetLastDocument);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].params.has_value());
    EXPECT_EQ(requests[0].params->items,
              (std::vector<SimValue>{SimValue::Int(kDocumentId), SimValue::Int(3), SimValue::Bool(false)}));
    // The copy was received in Documentos/7, opened, and closed marked to have its file deleted
    // (the model's close deletes it).
    EXPECT_TRUE(fs::exists(VersionFolder() / "p7(4).hsd"));
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(closes_.closed, closesBefore.closed + 1);
    EXPECT_EQ(closes_.markedForDeletion, closesBefore.markedForDeletion + 1);
    // Frames of EIs not checked out come from the server's version; checked-out layout stays.
    EXPECT_EQ(LeftOfBox(1), 300);
    EXPECT_EQ(LeftOfBox(2), 300);
    EXPECT_EQ(LeftOfBox(3), 10);
    EXPECT_EQ(open_.GetVersion(), 4);
    EXPECT_FALSE(utils_->merging);
    EXPECT_FALSE(utils_->observerLocked);
    EXPECT_FALSE(hs::Host::Get()->GetCommands().IsRecording());

    // Saved with the new version.
    open_.Close();
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(openFile_.wstring(), false));
    EXPECT_EQ(reopened.GetVersion(), 4);
}

// The host refuses the delete of the frames to replace: the merge is undone, the copy is still
// closed with its file marked, and the open document keeps its frames and version in memory and
// in its file, so the merge is offered again.
TEST_F(ZelMergeDocServerTest, ServerVersionWhoseFramesTheHostRefusesIsNotTaken)
{
    server_.SetAnswer(kGetLastDocument,
                      SimAnswer::Data({InfoDocRow(4, L"p7.hsd", 1, AttachedFile("p7(4).hsd", serverVersion_, L"p7(4).hsd"))}));
    const Closes closesBefore = closes_;
    const int errorsBefore = ErrorLines();
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kDeleteCmdBoss);

    EXPECT_FALSE(ZelMergeDoc().MergeServerVersion(kDocumentId));

    EXPECT_EQ(closes_.closed, closesBefore.closed + 1);
    EXPECT_EQ(closes_.markedForDeletion, closesBefore.markedForDeletion + 1);
    EXPECT_EQ(LeftOfBox(1), 10);
    EXPECT_EQ(open_.GetVersion(), 3);
    EXPECT_EQ(ErrorLines(), errorsBefore + 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
    EXPECT_FALSE(utils_->merging);
    EXPECT_FALSE(hs::Host::Get()->GetCommands().IsRecording());

    open_.Close();
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(openFile_.wstring(), false));
    EXPECT_EQ(reopened.GetVersion(), 3);
}

struct NotMergedRow {
    const char* name;
    std::function<void(KelDocument&)> change;
};

void PrintTo(const NotMergedRow& row, std::ostream* out)
{
    *out << row.name;
}

class ZelMergeDocNotOpenTest : public ZelMergeDocServerTest, public ::testing::WithParamInterface<NotMergedRow>
{
};

TEST_P(ZelMergeDocNotOpenTest, NoWritablePageDocumentOfTheIdSendsNoRequest)
{
    GetParam().change(open_);
    server_.SetAnswer(kGetLastDocument,
                      SimAnswer::Data({InfoDocRow(4, L"p7.hsd", 1, AttachedFile("p7(4).hsd", serverVersion_, L"p7(4).hsd"))}));

    EXPECT_FALSE(ZelMergeDoc().MergeServerVersion(kDocumentId));

    EXPECT_EQ(server_.Journal().CountForCode(kGetLastDocument), 0);
    EXPECT_EQ(LeftOfBox(1), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ZelMergeDocNotOpenTest,
    ::testing::Values(NotMergedRow{"OtherId", [](KelDocument& document) { document.SetDocumentId(8); }},
                      NotMergedRow{"ReadOnly", [](KelDocument& document) { document.SetReadOnly(true); }},
                      NotMergedRow{"StylesDocument", [](KelDocument& document) { document.SetDocType(9); }}),
    [](const ::testing::TestParamInfo<NotMergedRow>& info) { return std::string(info.param.name); });

// The record as a server answer carries it, page rows included (read while its call holds it).
TEST_F(ZelMergeDocServerTest, DownloadedPageDocumentIsMergedAndItsCopyDeleted)
{
    server_.SetAnswer(kGetLastDocument, SimAnswer::Data({InfoDocRow(5, L"p7.hsd", 1)}));
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({AttachedFile("p7.hsd", serverVersion_, L"p7.hsd")}));
    const std::size_t openBefore = OpenDocumentCount();
    const Closes closesBefore = closes_;
    {
        ZelServerCall call;
        SCGetLastDocument answer;
        answer.SetIntParam0(kDocumentId);
        ASSERT_TRUE(call.Execute(answer, nullptr, false));
        SDInfoDoc record;
        ASSERT_TRUE(answer.GetInfoDoc(record));

        EXPECT_TRUE(ZelMergeDoc().MergeDownloadedDocument(record, open_));
    }

    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kDownloadDoc);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].StringParam(0), L"p7.hsd");
    EXPECT_EQ(requests[0].IntParam(1), 1);
    EXPECT_TRUE(fs::exists(TempFolder() / "p7.hsd"));
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(closes_.markedForDeletion, closesBefore.markedForDeletion + 1);
    EXPECT_EQ(LeftOfBox(2), 300);
    EXPECT_EQ(open_.GetVersion(), 5);
}

TEST_F(ZelMergeDocServerTest, DownloadedEditorFileGoesToTheMergerAndOpensNoDocument)
{
    InstallMerger();
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({AttachedFile("e7.xml", "<editor/>", L"e7.xml")}));
    SDInfoDoc record;
    record.SetStringField2(L"e7.xml");
    record.SetIntField3(10);
    const std::size_t openBefore = OpenDocumentCount();
    ZelMergeDoc merge;
    merge.SetMergeOptions(true, L"engine");

    EXPECT_TRUE(merge.MergeDownloadedDocument(record, open_));

    ASSERT_EQ(server_.Journal().RequestsForCode(kDownloadDoc).size(), 1u);
    EXPECT_EQ(server_.Journal().RequestsForCode(kDownloadDoc)[0].IntParam(1), 10);
    EXPECT_EQ(calls_.paths, (std::vector<std::wstring>{(TempFolder() / "e7.xml").wstring()}));
    EXPECT_EQ(server_call_test::ReadFile(TempFolder() / "e7.xml"), "<editor/>");
    EXPECT_EQ(calls_.eiIds, (std::set<int>{14}));
    EXPECT_TRUE(calls_.adjustments.empty());
    EXPECT_TRUE(calls_.flag);
    EXPECT_EQ(calls_.text, L"engine");
    EXPECT_EQ(calls_.openDocumentsDuringMerge, openBefore);
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(ZelMergeDocServerTest, DownloadedEditorFileWithoutInstalledMergerGoesToTheEditorFileMerge)
{
    EnsureXercesInitialised();
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({AttachedFile("e7.xml", "<editor/>", L"e7.xml")}));
    SDInfoDoc record;
    record.SetStringField2(L"e7.xml");
    record.SetIntField3(10);

    // The default merger reads the file as an editor archive, which this one is not.
    EXPECT_THROW(ZelMergeDoc().MergeDownloadedDocument(record, open_), VyException);

    EXPECT_EQ(server_.Journal().RequestsForCode(kDownloadDoc).size(), 1u);
    EXPECT_FALSE(utils_->merging);
    EXPECT_FALSE(utils_->observerLocked);
}

TEST_F(ZelMergeDocServerTest, DownloadedRecordOfAnotherTypeIsNotMerged)
{
    InstallMerger();
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({AttachedFile("p7.hsd", serverVersion_, L"p7.hsd")}));
    SDInfoDoc record;
    record.SetStringField2(L"p7.hsd");
    record.SetIntField3(3);
    const std::size_t openBefore = OpenDocumentCount();

    EXPECT_FALSE(ZelMergeDoc().MergeDownloadedDocument(record, open_));

    EXPECT_TRUE(calls_.paths.empty());
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(LeftOfBox(1), 10);
}

// Server file names that are not one plain component: as the version's name at field 5 (received
// under a plain name, or under the bad name itself) and as the record's name at field 2.
struct BadNameRow {
    const char* name;
    std::string file;
    bool receivedUnderBadName;
};

void PrintTo(const BadNameRow& row, std::ostream* out)
{
    *out << row.name;
}

class ZelMergeDocBadNameTest : public ZelMergeDocServerTest, public ::testing::WithParamInterface<BadNameRow>
{
protected:
    // Valid documents where the bad names would lead from the version folder and from Temp, so a
    // merge that followed them would open and delete them.
    void PlantDocuments()
    {
        for (const fs::path& folder : {VersionFolder(), TempFolder()}) {
            const fs::path target = folder / Utf8ToUtf16(GetParam().file);
            if (target.is_absolute() && !target.string().starts_with(home_.Path().string()))
                continue;
            fs::create_directories(target.parent_path());
            fs::copy_file(openFile_, target, fs::copy_options::overwrite_existing);
        }
    }

    void ExpectNothingChangedOutside(const std::map<fs::path, std::string>& before, const fs::path& downloads) const
    {
        const std::map<fs::path, std::string> after = Files();
        for (const auto& [file, bytes] : before) {
            const auto found = after.find(file);
            ASSERT_NE(found, after.end()) << file << " was deleted";
            EXPECT_TRUE(found->second == bytes) << file << " was written";
        }
        for (const auto& [file, bytes] : after) {
            if (before.count(file) == 0) {
                EXPECT_EQ(file.parent_path(), downloads) << file;
            }
        }
        EXPECT_FALSE(fs::exists("/abs/x.indd"));
    }
};

TEST_P(ZelMergeDocBadNameTest, VersionNamedOutsideItsFolderIsNotOpened)
{
    const std::wstring name = Utf8ToUtf16(GetParam().file);
    const std::string storedAs = GetParam().receivedUnderBadName ? GetParam().file : "p7(4).hsd";
    server_.SetAnswer(kGetLastDocument,
                      SimAnswer::Data({InfoDocRow(4, L"p7.hsd", 1, AttachedFile(storedAs, serverVersion_, name))}));
    fs::create_directories(VersionFolder());
    PlantDocuments();
    const std::map<fs::path, std::string> before = Files();
    const std::size_t openBefore = OpenDocumentCount();

    EXPECT_FALSE(ZelMergeDoc().MergeServerVersion(kDocumentId));

    EXPECT_EQ(server_.Journal().CountForCode(kGetLastDocument), 1);
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(open_.GetVersion(), 3);
    EXPECT_EQ(LeftOfBox(1), 10);
    ExpectNothingChangedOutside(before, VersionFolder());
}

TEST_P(ZelMergeDocBadNameTest, RecordNamedOutsideTempIsNotDownloaded)
{
    const std::wstring name = Utf8ToUtf16(GetParam().file);
    server_.SetAnswer(kDownloadDoc, SimAnswer::Data({AttachedFile("p7.hsd", serverVersion_, name)}));
    fs::create_directories(TempFolder());
    PlantDocuments();
    const std::map<fs::path, std::string> before = Files();
    const std::size_t openBefore = OpenDocumentCount();
    for (int type : {1, 10}) {
        SCOPED_TRACE(type);
        InstallMerger();
        SDInfoDoc record;
        record.SetStringField2(name);
        record.SetIntField3(type);

        EXPECT_FALSE(ZelMergeDoc().MergeDownloadedDocument(record, open_));
    }

    EXPECT_EQ(server_.Journal().CountForCode(kDownloadDoc), 0);
    EXPECT_TRUE(calls_.paths.empty());
    EXPECT_EQ(OpenDocumentCount(), openBefore);
    EXPECT_EQ(LeftOfBox(1), 10);
    ExpectNothingChangedOutside(before, TempFolder());
}

INSTANTIATE_TEST_SUITE_P(Names, ZelMergeDocBadNameTest,
                         ::testing::Values(BadNameRow{"Parent", "../evil.indd", false},
                                           BadNameRow{"ParentReceived", "../evil.indd", true},
                                           BadNameRow{"Absolute", "/abs/x.indd", false},
                                           BadNameRow{"Nested", "a/b.indd", false},
                                           BadNameRow{"NestedReceived", "a/b.indd", true}),
                         [](const ::testing::TestParamInfo<BadNameRow>& info) { return std::string(info.param.name); });

}  // namespace zel_merge_doc_server_test
