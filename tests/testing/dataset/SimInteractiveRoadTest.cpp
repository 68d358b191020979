// The interactive data set behind the client: zelhost with both plug-ins takes its session from the
// local client service (the data set's editor), a page check-out posted to its listener opens the
// page's document from the data set, and the check-in makes the document's next version.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/dataset/SimInteractiveCatalogue.h"
#include "testing/dataset/SimInteractiveDataSet.h"
#include "testing/dataset/SimInteractiveServer.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"
#include "testing/road/RoadTestSupport.h"
#include "testing/road/SimUiRoad.h"

namespace interactive_road {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Bounds both the wait for the host to become ready and its shutdown; a run that goes well returns
// sooner.
constexpr auto kDeadline = 60s;
// These command codes are never sent by the test itself: they are keys for looking up, in the
// server's journal, what the host sent after a post to its listener.
constexpr int kCheckOut = 48;
constexpr int kDownloadDoc = 49;
constexpr int kCheckIn = 50;
constexpr int kDownloadVersion = 109;

using AnswerError = std::optional<std::pair<int, std::wstring>>;

// Keeps the simulated server, its document store and the host's road in one process with the test,
// so a test can drive the host through Post and then read the journal and the store directly.
// SetUp wires them together but leaves the start to the test.
class SimInteractiveRoadTest : public ::testing::Test
{
protected:
    // Writing to a socket whose peer has closed raises SIGPIPE, which by default ends the whole
    // test process; ignored, the write returns an error instead.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    void SetUp() override
    {
        home_.UseAsHome();
        ASSERT_TRUE(host_.IsLoaded());
        // One JSON text feeds both the store and the catalogue, so the ids in the lists and those
        // of the stored documents agree.
        const std::string json = SimInteractiveDataSet::Json();
        SimDocStoreDataSet documents;
        ASSERT_TRUE(documents.Load(json, store_)) << documents.ErrorText();
        SimInteractiveCatalogue catalogue;
        ASSERT_TRUE(catalogue.Load(json)) << catalogue.ErrorText();

        SimUiRoadOptions options;
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        options.session = {41, SimInteractiveDataSet::kEditorUserId, L"Elena Editora", 1};
        road_.emplace(std::move(options));
        // The road must exist by now, because the data set's events go into its server's journal.
        // The catalogue is moved from and not used again here.
        interactive_.emplace(store_, std::move(catalogue), road_->Server().Journal().Events());
        // Comes before SetStore, so that no request can reach a store that is not yet prepared.
        interactive_->PrepareStore();
        road_->Server().SetStore([this](const SimRequest& request) { return interactive_->Answer(request); });
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << road_->Report();
        // The server asks the store from its threads: it stops first.
        road_->Server().SetStore({});
    }

    // Returns the error code and description of the listener's answer, or nullopt when it carries
    // none. A failed call is reported by the EXPECT, so nullopt alone does not prove that the call
    // went through.
    AnswerError Post(mkel__Command_Request& request)
    {
        mkel__Response response{};
        const auto proxy = road_->MakeProxy();
        EXPECT_EQ(proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response), SOAP_OK);
        if (response._response == nullptr || response._response->m_Error == nullptr)
            return std::nullopt;
        // The pair holds its own copy of the description, so it stays valid after the proxy and
        // the response go at the end of this method.
        return std::make_pair(response._response->m_Error->m_Codigo, response._response->m_Error->m_Descripcion);
    }

    // Members are destroyed in reverse order: interactive_ goes before road_, and store_ after
    // both. The handler given to the server captures this fixture, which is why TearDown replaces
    // it before any member goes.
    TestTemporaryHome home_;
    SimDocStoreHost host_;
    SimDocStore store_{home_.Path() / "store"};
    std::optional<SimUiRoad> road_;
    std::optional<SimInteractiveServer> interactive_;
};

TEST_F(SimInteractiveRoadTest, APageOfTheDataSetIsCheckedOutOpenedAndCheckedInAsANewVersion)
{
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_TRUE(road_->WaitReady(kDeadline));

    mkel__RetirarPagina_Request checkOut{};
    checkOut.m_CheckoutLayout = true;
    checkOut.m_CheckoutContent = true;
    checkOut.__sizePaginas = 1;
    // The list must hold as many ids as __sizePaginas says, here one.
    checkOut.m_Paginas = road_test::IntList({SimInteractiveDataSet::kFirstPageId});
    const AnswerError outError = Post(checkOut);
    EXPECT_FALSE(outError) << (outError ? outError->first : 0);
    const SimJournal& journal = road_->Server().Journal();
    ASSERT_EQ(journal.RequestsForCode(kCheckOut).size(), 1u);
    ASSERT_EQ(journal.RequestsForCode(kDownloadDoc).size(), 1u);
    // The folder 2101 is the id of the first document, which holds page 3101.
    const fs::path placed =
        road_->Profile() / "Zel-LOCAL" / "editor" / "Paginas" / "2101" / "dp-1216-portada.indd";
    EXPECT_TRUE(fs::is_regular_file(placed)) << "the page's document in the editor's repository";
    const std::vector<std::string> hostJournal = road_->HostJournal();
    // Compares whole journal lines, so the path and the ending "with a view" must both match
    // exactly.
    EXPECT_NE(std::find(hostJournal.begin(), hostJournal.end(), "document: open \"" + placed.string() + "\" with a view"),
              hostJournal.end());

    mkel__DepositarPagina_Request checkIn{};
    checkIn.m_IDPag = SimInteractiveDataSet::kFirstPageId;
    checkIn.m_CheckoutLayout = true;
    checkIn.m_CheckoutContent = true;
    checkIn.m_Revision = false;
    checkIn.__sizePaginas = 1;
    checkIn.m_Paginas = road_test::IntList({SimInteractiveDataSet::kFirstPageId});
    const AnswerError inError = Post(checkIn);
    EXPECT_FALSE(inError) << (inError ? inError->first : 0) << " " << (inError ? std::string(inError->second.begin(), inError->second.end()) : "");
    ASSERT_EQ(journal.RequestsForCode(kCheckIn).size(), 1u);

    // Reads the store itself, not an answer over the wire. If the document were missing, value()
    // would throw and fail the test. The version starts at 1, so one check-in gives 2.
    const SimStoredDocument document = store_.Document(SimInteractiveDataSet::kFirstDocumentId).value();
    EXPECT_EQ(document.version, 2);
    EXPECT_FALSE(document.checkedOut);
    ASSERT_FALSE(document.puts.empty());
    // Looks only at the latest put, the one the check-in made; back() needs the non-empty check
    // above.
    const auto pdfs = std::count_if(document.puts.back().attachments.begin(), document.puts.back().attachments.end(),
                                    [](const SimAttachment& attachment) { return attachment.type == "PrevioPDF"; });
    EXPECT_GT(pdfs, 0) << "the checked-in page's PDFs on its preset";

    // The versions: the first one, from the server, opens from the user's version folder.
    mkel__ShowDocumentVersion_Request versions{};
    // Sizes the list first, so that entry 0 exists when the next lines fill it.
    versions.SetInfoShowVersionDocCount(1);
    versions.m_InfoShowVersionDoc[0]->m_IdDocumento = SimInteractiveDataSet::kFirstDocumentId;
    versions.m_InfoShowVersionDoc[0]->m_VersionDocumento = 1;
    const AnswerError versionError = Post(versions);
    EXPECT_FALSE(versionError) << (versionError ? versionError->first : 0);
    ASSERT_EQ(journal.RequestsForCode(kDownloadVersion).size(), 1u);
    const fs::path first = road_->Profile() / "Zel-LOCAL" / "editor" / "VersionControl" / "2101" / "dp-1216-portada_v1.indd";
    // Takes the journal again, since the earlier copy was made before this version was opened.
    const std::vector<std::string> afterVersions = road_->HostJournal();
    EXPECT_NE(std::find_if(afterVersions.begin(), afterVersions.end(),
                           [&](const std::string& line) {
                               // rfind from position 0 tests for a prefix: the line must begin
                               // with this path, and whatever follows the closing quote is left
                               // open.
                               return line.rfind("document: open \"" + first.string() + "\"", 0) == 0;
                           }),
              afterVersions.end())
        << "version 1 opened from " << first;
    EXPECT_EQ(road_->Terminate(kDeadline), 0);

    // Written from the store to a file of its own, so the listing shows what the server kept and
    // not the editor's working copy.
    const fs::path version = home_.Path() / "version-2.indd";
    ASSERT_TRUE(store_.WriteVersion(SimInteractiveDataSet::kFirstDocumentId, 2, version));
    SimDocListing listing;
    ASSERT_TRUE(listing.List(version)) << listing.ErrorText();
    EXPECT_NE(listing.Text().find("document id=2101 type=1 version="), std::string::npos) << listing.Text();
    EXPECT_NE(listing.Text().find("page 1 id=3101"), std::string::npos) << listing.Text();
}

} // namespace interactive_road
