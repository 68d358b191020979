// The page check-out request on the road: RetirarPagina posted to the UI plug-in's listener in
// zelhost, the simulated content server answering the check-out and serving the document.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/road/SimUiRoad.h"
#include "testing/road/RoadTestSupport.h"

namespace check_out_road
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Checks one page check-out from the posted request to the document opened in the host, once
// granted and once refused by the server. SetUp only builds the road, so that a test can set the
// server's answers first; CheckOutPages then starts it, waits until it is ready and posts the
// request. The tests compare the returned error with the server's journal, the files in the local
// repository and the host's journal.
constexpr auto kDeadline = kEventDeadline;
constexpr int kCheckOut = 48;
constexpr int kDownloadDoc = 49;

using road_test::Fields;
using road_test::IntList;
using road_test::ReadBytes;

// A two-page stand-in document as the content server stores it.
std::string TwoPageDocument(const fs::path& file)
{
    return road_test::WriteDocument(file, 2);
}

// The check-out answer for document 812 (version 3, stored as "srv812.indd", local name "Front")
// with its pages 40 and 41.
SimAnswer CheckOutOf812()
{
    const SimValue pages = SimValue::Array(
        {Fields(20, {{0, SimValue::Int(40)}, {7, SimValue::Int(1)}, {8, SimValue::Int(1)}}),
         Fields(20, {{0, SimValue::Int(41)}, {7, SimValue::Int(2)}, {8, SimValue::Int(2)}})});
    // The record holds two names: srv812.indd at position 2, under which the file is served, and
    // Front at position 4, which names the local copy Front.indd.
    return SimAnswer::Data({SimValue::Array({Fields(
        29, {{0, SimValue::Int(812)}, {1, SimValue::Int(3)}, {2, SimValue::String(L"srv812.indd")},
             {4, SimValue::String(L"Front")}, {7, pages}, {8, SimValue::Array({})}})})});
}

class CheckOutRoadTest : public ::testing::Test
{
protected:
    // By default, writing to a connection the other side has closed raises SIGPIPE and ends the
    // whole test process. When it is ignored, the write returns an error instead.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    void SetUp() override
    {
        SimUiRoadOptions options;
        // The three paths are macros that the build has to define.
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        road_.emplace(std::move(options));
    }

    void TearDown() override
    {
        // The road still exists here, so its report can be added to the output of a failed test; a
        // passing test stays quiet.
        if (HasFailure())
            ADD_FAILURE() << road_->Report();
    }

    // Starts the road, posts a check-out of pages 40 and 41 at stage 6 and returns the answer's
    // error (none when the answer carries no error).
    std::optional<std::pair<int, std::wstring>> CheckOutPages()
    {
        // These are EXPECT checks because the ASSERT macros cannot be used in a function that
        // returns a value. After a failed start the function therefore still goes on to post.
        EXPECT_TRUE(road_->Start()) << road_->ErrorText();
        EXPECT_TRUE(road_->WaitReady(kDeadline));
        mkel__RetirarPagina_Request request{};
        request.m_CheckoutLayout = true;
        request.m_StageId = 6;
        request.__sizePaginas = 2;
        request.m_Paginas = IntList({40, 41});
        mkel__Response response{};
        const auto proxy = road_->MakeProxy();
        // SOAP_OK covers only the exchange itself; a refusal by the program would arrive inside
        // the response.
        EXPECT_EQ(proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response), SOAP_OK);
        if (response._response == nullptr || response._response->m_Error == nullptr)
            return std::nullopt;
        // The code and text are returned by value, because deserialized gSOAP data belongs to the
        // proxy's context and the proxy ends with this function.
        return std::make_pair(response._response->m_Error->m_Codigo, response._response->m_Error->m_Descripcion);
    }

    // Optional because the road can be built only once SetUp has filled in the options.
    std::optional<SimUiRoad> road_;
};

TEST_F(CheckOutRoadTest, PagesAreCheckedOutDownloadedIntoTheRepositoryAndOpenedInTheHost)
{
    const std::string served = TwoPageDocument(road_->Folder() / "srv812.indd");
    ASSERT_FALSE(served.empty());
    road_->ServeDocument(L"srv812.indd", served);
    road_->Server().SetAnswer(kCheckOut, CheckOutOf812());

    const auto error = CheckOutPages();
    // Both no error at all and an error with code 0 count as success.
    EXPECT_TRUE(!error || error->first == 0) << error->first;

    const std::vector<SimRequest> checkOuts = road_->Server().Journal().RequestsForCode(kCheckOut);
    ASSERT_EQ(checkOuts.size(), 1u);
    const std::vector<SimValue>& params = checkOuts[0].params->items;
    // The size is asserted first because the checks below index up to position 8.
    ASSERT_EQ(params.size(), 9u);
    EXPECT_EQ(params[0].number, 0) << "read-only";
    EXPECT_EQ(params[1].number, 1) << "layout";
    ASSERT_EQ(params[3].items.size(), 2u);
    EXPECT_EQ(params[3].items[1].number, 41);
    EXPECT_EQ(params[8].number, 6) << "stage";
    ASSERT_EQ(road_->Server().Journal().RequestsForCode(kDownloadDoc).size(), 1u);

    // The folder is named after document ID 812 and the file after the local name Front, not after
    // srv812.indd.
    const fs::path placed = road_->Profile() / "Zel-LOCAL" / "prueba" / "Paginas" / "812" / "Front.indd";
    ASSERT_TRUE(fs::is_regular_file(placed)) << "the downloaded document in the local repository";
    EXPECT_EQ(ReadBytes(placed).substr(0, 4), served.substr(0, 4));
    // Opened with a view, then saved in place once the server's data is recorded in it.
    const std::vector<std::string> journal = road_->HostJournal();
    const auto opened = std::find(journal.begin(), journal.end(),
                                  "document: open \"" + placed.string() + "\" with a view");
    EXPECT_NE(opened, journal.end());
    // The search starts at the open line, so a save counts only if it comes later. If the open
    // line is missing, the range is empty and this fails too.
    EXPECT_NE(std::find(opened, journal.end(), "document: save \"Front.indd\" to \"" + placed.string() + "\""),
              journal.end());
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                             [](const std::string& line) { return line.rfind("alert:", 0) == 0 || line.rfind("dialog:", 0) == 0; }))
        << "a check-out that succeeds asks nothing";
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

TEST_F(CheckOutRoadTest, ARefusedCheckOutIsShownAnswersWithoutAnErrorAndDownloadsNothing)
{
    // No document is served here, as a refused check-out must not lead to a download.
    road_->Server().SetAnswer(kCheckOut, SimAnswer::Error(77, L"Page locked by another user"));

    const auto error = CheckOutPages();
    EXPECT_FALSE(error) << "the user was told; the local program's answer carries no m-Error: "
                        << (error ? error->first : 0);
    EXPECT_TRUE(road_->Server().Journal().RequestsForCode(kDownloadDoc).empty());
    // Not even an empty folder for document 812 may be left in the repository.
    EXPECT_FALSE(fs::exists(road_->Profile() / "Zel-LOCAL" / "prueba" / "Paginas" / "812"));
    const std::vector<std::string> journal = road_->HostJournal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "dialog: headless Zel Error"), journal.end())
        << "the refusal is shown to the user in the error dialog";
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                             [](const std::string& line) { return line.rfind("document: open ", 0) == 0; }));
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}
} // namespace check_out_road
