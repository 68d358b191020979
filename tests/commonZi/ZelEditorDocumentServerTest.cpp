// Against the simulated content server: creating and uploading the related editor document of an
// open document, and downloading a server document's file into Temp to merge it.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ZelMergeDoc.h"

#include "CommandOutput.h"
#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "RecordingContentMerger.h"
#include "common/VyUserRepository.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelDocument.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CObserver.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor_document_server_test
{

namespace fs = std::filesystem;

// Exercises the exchange of editor documents by request code: a test sets the server's answer,
// calls the content manager utility or the merge object, and then reads the server's journal and
// the Temp folder to see what was sent and what was left behind. The fixture prepares the
// workspace, the document observer and the test's document. Where a merge is expected, a recording
// merger takes the place of the default one, so those tests check the path and the adjustments
// handed over, not changed document contents.
constexpr int kCreateEditorDocument = 283;
constexpr int kUploadEditorDocument = 284;
constexpr int kDownloadDoc = 49;
constexpr int kDocumentId = 7;
constexpr hs::PMIID kEditorDocObserverIID{0xC1A2E};

// The profile folder and the simulated server; documents made by the test.
class EditorDocumentServerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        EnsureXercesInitialised();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        // The observer is added to the document boss here, before a test makes its document with
        // MakeDocument.
        hs::InstallAddIn(hs::kDocBoss, kEditorDocObserverIID,
                         [](hs::IPMUnknown* boss) { return new hs::CObserver(boss, kEditorDocObserverIID); });
    }
    void TearDown() override
    {
        // The factory from InstallMerger captures this fixture, so it is taken out before the
        // fixture is destroyed; left in place, it would refer to a dead object in the next test.
        SetContentMergerFactory(nullptr);
        ServerCallTest::TearDown();
    }

    KelDocument MakeDocument(int pages)
    {
        // The builder is kept in the fixture so that it outlives this call. A second call would
        // destroy the earlier builder first, so a test makes one document.
        builder_.emplace(hs::DocumentSetup{500, 700, false, pages});
        KelDocument document(builder_->GetDocument());
        document.SetDocumentId(kDocumentId);
        return document;
    }
    static fs::path TempFolder()
    {
        return fs::path(UserRepository().GetTempPath());
    }
    // Files in Temp with the extension.
    static int FilesIn(const fs::path& folder, const std::string& extension)
    {
        int count = 0;
        std::error_code ignored;
        // Given an error code, the iterator of a missing folder is simply at its end, so the count
        // is 0 and no exception is thrown.
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            count += entry.path().extension() == extension ? 1 : 0;
        return count;
    }
    // Gives nullopt when the request has no parameters, the slot is past the end or the value is
    // not a float. As nullopt equals no number, an integer 500 in the slot would fail a comparison
    // with 500.0.
    static std::optional<double> FloatParam(const SimRequest& request, std::size_t slot)
    {
        if (!request.params || slot >= request.params->items.size() ||
            request.params->items[slot].kind != SimValue::Kind::Float)
            return std::nullopt;
        return request.params->items[slot].real;
    }
    void InstallMerger()
    {
        // A new merger is made for each call, but all of them write into calls_, which outlives
        // them and can be read after the merge.
        SetContentMergerFactory(
            [this](KelDocument&) { return std::make_unique<RecordingContentMerger>(calls_); });
    }

    // Declared first and therefore destroyed last, after the builder that works inside this host.
    hs::TestHost host_;
    std::optional<hs::DocBuilder> builder_;
    ContentMergerCalls calls_;
};

TEST_F(EditorDocumentServerTest, CreatedEditorDocumentGetsTheGeneratedArchive)
{
    KelDocument document = MakeDocument(2);
    server_.SetAnswer(kCreateEditorDocument, SimAnswer::Data({SimValue::Int(900), SimValue::Int(4)}));

    ZelContentManagerUtil util(document, 0);
    EXPECT_TRUE(util.CreateEditorDocument());

    const std::vector<SimRequest> creates = server_.Journal().RequestsForCode(kCreateEditorDocument);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].IntParam(0), kDocumentId);
    // The width and height of the pages set up in MakeDocument, 500 by 700, travel as floats.
    EXPECT_EQ(FloatParam(creates[0], 1), 500.0);
    EXPECT_EQ(FloatParam(creates[0], 2), 700.0);
    const std::vector<SimRequest> uploads = server_.Journal().RequestsForCode(kUploadEditorDocument);
    ASSERT_EQ(uploads.size(), 1u);
    // The two numbers answered to the create request, 900 and 4, have to come back as the first
    // two parameters of the upload.
    EXPECT_EQ(uploads[0].IntParam(0), 900);
    EXPECT_EQ(uploads[0].IntParam(1), 4);
    ASSERT_EQ(uploads[0].attachments.size(), 1u);
    EXPECT_EQ(uploads[0].attachments[0].type, "EIEditorDoc");
    const fs::path received = home_.Path() / "received.tgz";
    // The temporary stream is closed at the end of this statement, so tar reads a completely
    // written file.
    std::ofstream(received, std::ios::binary) << uploads[0].attachments[0].bytes;
    // Error output is merged into the listing, so that a failed check prints tar's own message.
    const std::string listing = CommandOutput("tar -tzvf '" + received.string() + "' 2>&1");
    EXPECT_NE(listing.find("document.xml"), std::string::npos) << listing;
    EXPECT_FALSE(fs::exists(util.GetArchivePath()));
    EXPECT_EQ(FilesIn(TempFolder(), ".zele"), 0);
}

TEST_F(EditorDocumentServerTest, RefusedUploadStillRemovesTheArchive)
{
    KelDocument document = MakeDocument(1);
    server_.SetAnswer(kCreateEditorDocument, SimAnswer::Data({SimValue::Int(900), SimValue::Int(4)}));
    server_.SetAnswer(kUploadEditorDocument, SimAnswer::Error(12, L"upload refused"));

    ZelContentManagerUtil util(document, 0);
    EXPECT_FALSE(util.CreateEditorDocument());

    EXPECT_EQ(server_.Journal().RequestsForCode(kUploadEditorDocument).size(), 1u);
    // A path that is set shows that the work got as far as the archive; without this check, the
    // next one would also pass for an empty path.
    EXPECT_FALSE(util.GetArchivePath().empty());
    EXPECT_FALSE(fs::exists(util.GetArchivePath()));
}

TEST_F(EditorDocumentServerTest, RefusedCreateMakesNoArchiveAndSendsNoUpload)
{
    KelDocument document = MakeDocument(1);
    server_.SetAnswer(kCreateEditorDocument, SimAnswer::Error(12, L"create refused"));

    ZelContentManagerUtil util(document, 0);
    EXPECT_FALSE(util.CreateEditorDocument());

    // Unlike after a refused upload, the path is still empty: the refusal came before an archive
    // was begun.
    EXPECT_TRUE(util.GetArchivePath().empty());
    EXPECT_EQ(FilesIn(TempFolder(), ".zele"), 0);
    EXPECT_EQ(server_.Journal().RequestsForCode(kUploadEditorDocument).size(), 0u);
}

TEST_F(EditorDocumentServerTest, DownloadAsksForTheNamedFileIntoTemp)
{
    // The number after the colon is the size of the attachment: ABCD has 4 bytes.
    server_.SetAnswer(kDownloadDoc,
                      SimAnswer::Data({SimValue::File("DocumentFile", "e.zele:4", "ABCD", L"e.zele")}));
    std::wstring path = L"unchanged";

    EXPECT_TRUE(ZelMergeDoc().DownloadDocument(31, L"e.zele", path));

    EXPECT_EQ(path, (TempFolder() / "e.zele").wstring());
    EXPECT_EQ(server_call_test::ReadFile(TempFolder() / "e.zele"), "ABCD");
    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kDownloadDoc);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].StringParam(0), L"e.zele");
    EXPECT_EQ(requests[0].IntParam(1), 10);
    EXPECT_EQ(requests[0].IntParam(2), 31);
    EXPECT_EQ(requests[0].IntParam(3), ZelLoginData::GetInstance().GetClientType());
}

TEST_F(EditorDocumentServerTest, NameOutsideTempIsNeverAskedFor)
{
    // The merger is installed although no merge is expected, so that one started by mistake would
    // show up in calls_.
    InstallMerger();
    KelDocument document = MakeDocument(1);
    std::wstring path = L"unchanged";

    EXPECT_FALSE(ZelMergeDoc().DownloadDocument(31, L"../x.indd", path));
    EXPECT_FALSE(ZelMergeDoc().MergeServerDocument(31, L"../x.indd", document));

    // The name is turned down before anything happens: the caller's path keeps its value, no
    // request reaches the server and the merger gets no file.
    EXPECT_EQ(path, L"unchanged");
    EXPECT_EQ(server_.Journal().CountForCode(kDownloadDoc), 0);
    EXPECT_TRUE(calls_.paths.empty());
}

TEST_F(EditorDocumentServerTest, LaterAdjustmentOfAnEiReplacesTheEarlier)
{
    ZelMergeDoc merge;
    merge.SetEiAdjustment(7, 12);
    merge.SetEiAdjustment(8, 3);
    merge.SetEiAdjustment(7, 14);

    // Adjustments are keyed by the first number: 7 is set to 12 and then to 14, so one entry with
    // 14 remains beside 8 with 3.
    EXPECT_EQ(merge.GetEiAdjustments(), (std::map<std::int32_t, std::int32_t>{{7, 14}, {8, 3}}));
}

// Both names of the download-and-merge, with the server answering the download or refusing it.
struct MergeRow {
    const char* name;
    // A pointer to member lets one test body run both methods.
    bool (ZelMergeDoc::*merge)(std::int32_t, const std::wstring&, KelDocument&);
    bool served;
};

class ServerDocumentMergeTest : public EditorDocumentServerTest, public ::testing::WithParamInterface<MergeRow>
{
};

TEST_P(ServerDocumentMergeTest, MergesTheDownloadAndRemovesIt)
{
    const MergeRow& row = GetParam();
    InstallMerger();
    KelDocument document = MakeDocument(1);
    server_.SetAnswer(kDownloadDoc, row.served ? SimAnswer::Data({SimValue::File("DocumentFile", "e.zele:4", "ABCD",
                                                                                 L"e.zele")})
                                               : SimAnswer::Error(12, L"no such file"));
    ZelMergeDoc merge;
    merge.SetEiAdjustment(5, 6);

    // The result has to follow the download: true when the file was served, false when the server
    // refused it.
    EXPECT_EQ((merge.*row.merge)(31, L"e.zele", document), row.served);

    EXPECT_EQ(server_.Journal().RequestsForCode(kDownloadDoc).size(), 1u);
    if (row.served) {
        EXPECT_EQ(calls_.paths, (std::vector<std::wstring>{(TempFolder() / "e.zele").wstring()}));
        EXPECT_EQ(calls_.adjustments, (std::map<std::int32_t, std::int32_t>{{5, 6}}));
    } else {
        EXPECT_TRUE(calls_.paths.empty());
    }
    // Holds for every row: a served file is removed after the merge, and a refused one must leave
    // nothing in Temp.
    EXPECT_FALSE(fs::exists(TempFolder() / "e.zele"));
}

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ServerDocumentMergeTest,
                         ::testing::Values(MergeRow{"ServerDocument", &ZelMergeDoc::MergeServerDocument, true},
                                           MergeRow{"ServerDocumentRefused", &ZelMergeDoc::MergeServerDocument, false},
                                           MergeRow{"EditorDocument", &ZelMergeDoc::MergeEditorDocument, true},
                                           MergeRow{"EditorDocumentRefused", &ZelMergeDoc::MergeEditorDocument, false}),
                         [](const ::testing::TestParamInfo<MergeRow>& info) { return std::string(info.param.name); });

}  // namespace editor_document_server_test
