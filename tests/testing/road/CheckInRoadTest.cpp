// The check-in and document-information requests on the road: DepositarPagina and GetInfoCurDoc
// posted to the UI plug-in's listener in zelhost, the simulated content server answering the
// check-out, the page synchronisation, the presets, the uploads and the check-in.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "soapKelMiniSSvrProxy.h"
#include "testing/road/SimUiRoad.h"
#include "testing/road/RoadTestSupport.h"

namespace check_in_road
{
namespace fs = std::filesystem;

// Runs check-in, document-information and close-session requests end to end and checks what they
// leave behind. Each test sets the server's answers through ServeDocument812 and any further
// scripts before StartRoad, and posts requests only after it. CheckOut has to precede a successful
// CheckIn, since a page that is not checked out is refused. Results are read from the error in the
// answer, from the server's journal by command code, and from the host's journal lines. Each test
// ends by expecting 0 from Terminate.
constexpr int kCheckOut = 48;
constexpr int kCheckIn = 50;
constexpr int kSyncDocPages = 53;
constexpr int kUnlockDocument = 74;
constexpr int kGetPresets = 113;
constexpr int kUploadFile = 277;

using road_test::Fields;
using road_test::IntList;
using road_test::ReadBytes;
using road_test::WriteDocument;
using road_test::AnswerError;

std::string RunTool(const std::string& command)
{
    std::string output;
    // When the pipe cannot be opened the result is an empty string. The exit status is dropped, so
    // a caller can judge a run only by its text, and only standard output is captured unless the
    // command redirects the rest.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // A count of 0 means end of output or a read error and ends the loop. The count is also
        // passed to append, because the buffer is not null-terminated.
        while (const std::size_t n = std::fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

class CheckInRoadTest : public road_test::RoadTest
{
protected:
    // The server stores document 812 ("srv812.indd", version 3) of pages 45 and 46, EI 9 on page 45.
    void ServeDocument812()
    {
        // Two pages: the stand-in's first page and a spread of one.
        road_->ServeDocument(L"srv812.indd", WriteDocument(road_->Folder() / "srv812.indd", 1));
        // Fields takes pairs of position and value, so only the listed positions are given here.
        // Position 4 ties this EI to page 45; page 46 has none.
        const SimValue ei = Fields(22, {{0, SimValue::Int(9)}, {1, SimValue::Bool(true)}, {2, SimValue::Bool(true)},
                                        {3, SimValue::Bool(true)}, {4, SimValue::Int(45)}, {11, SimValue::Int(2)},
                                        {20, SimValue::Int(19)}});
        std::vector<SimValue> pages;
        // The first pass gives page 45 the number 1 at positions 7 and 8, the second gives page 46
        // the number 2.
        for (int i = 0; i < 2; ++i)
            pages.push_back(Fields(20, {{0, SimValue::Int(45 + i)}, {7, SimValue::Int(i + 1)},
                                        {8, SimValue::Int(i + 1)}, {19, SimValue::Int(0)}}));
        // The answer is an array holding one document record, with the pages nested at position 7
        // and the EI at position 8. Position 4 is not given, and the local file then carries the
        // server's name, srv812.indd.
        road_->Server().SetAnswer(
            kCheckOut, SimAnswer::Data({SimValue::Array({Fields(
                           29, {{0, SimValue::Int(812)}, {1, SimValue::Int(3)}, {2, SimValue::String(L"srv812.indd")},
                                {7, SimValue::Array(pages)}, {8, SimValue::Array({ei})}, {12, SimValue::Int(4)},
                                {13, SimValue::Int(5)}})})}));
    }

    // Returns an empty value when the answer has no error, which is why callers assert that the
    // result is false.
    AnswerError CheckOut(std::initializer_list<int> pages)
    {
        mkel__RetirarPagina_Request request{};
        request.m_CheckoutLayout = true;
        request.m_CheckoutContent = true;
        // The generated SOAP types carry an array as a count and a pointer, so the count has to
        // match the list passed to IntList.
        request.__sizePaginas = static_cast<int>(pages.size());
        request.m_Paginas = IntList(pages);
        return Post(request);
    }

    // The page is named twice, as m_IDPag and as the single entry of the page list, and both must
    // agree.
    AnswerError CheckIn(int page)
    {
        mkel__DepositarPagina_Request request{};
        request.m_IDPag = page;
        request.m_CheckoutLayout = true;
        request.m_CheckoutContent = true;
        request.m_Revision = false;
        request.__sizePaginas = 1;
        request.m_Paginas = IntList({page});
        return Post(request);
    }

};

TEST_F(CheckInRoadTest, GetInfoCurDocAnswersAForeignDocumentAndRefusesASystemOne)
{
    // The process ID in the folder name keeps test processes running at the same time from writing
    // the same file.
    const fs::path foreign = fs::temp_directory_path() / ("zel-info-road-" + std::to_string(::getpid())) / "Foreign.indd";
    {
        // A document of exactly three pages (the stand-in's own first page and a spread of two).
        hs::TestHost host;
        // The builder and its TestHost live only in this block, so both are gone before the road
        // starts its own host on the file.
        hs::DocBuilder builder;
        builder.AddSpread(2);
        fs::create_directories(foreign.parent_path());
        ASSERT_TRUE(builder.WriteFile(hs::IDFile(foreign)));
    }
    Make({foreign});
    ServeDocument812();
    ASSERT_NO_FATAL_FAILURE(StartRoad());

    mkel__GetInfoCurDoc_Request request{};
    std::wstring name;
    int pages = 0;
    // ASSERT_NE needs a function returning void and leaves only this lambda on failure. The name
    // then stays empty and the count 0, so the expectations after the Post fail as well.
    const auto read = [&](const mkel__Command_Response& answer) {
        const auto* info = dynamic_cast<const mkel__GetInfoCurDoc_Response*>(&answer);
        ASSERT_NE(info, nullptr);
        name = info->m_NombreDoc;
        pages = info->m_NumPaginas;
    };
    AnswerError error = Post(request, read);
    EXPECT_FALSE(error) << (error ? error->first : 0);
    EXPECT_EQ(name, L"Foreign.indd");
    EXPECT_EQ(pages, 3);

    // The checked-out page document becomes the active one.
    ASSERT_FALSE(CheckOut({45}));
    // The same request is repeated unchanged; only the active document differs, and that turns the
    // answer into error 53.
    error = Post(request);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->first, 53);
    EXPECT_EQ(error->second, L"This document is already in the system.");
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
    // The folder goes only after Terminate, because the host was started with the document inside
    // it.
    fs::remove_all(foreign.parent_path());
}

/// A check-in of page 45 after its check-out: the server names preset 3 for its main PDF and 7 for
/// an additional one; it refuses the PDF uploads or has no preset 3 as the case asks.
enum class CheckInCase
{
    Completed,
    // Only the PDFs are refused; the page document before them is accepted, so the failure falls
    // in the middle of the uploads.
    PdfUploadRefused,
    // The failure comes before anything is uploaded.
    PresetMissing
};

class CheckInRoadCases : public CheckInRoadTest, public ::testing::WithParamInterface<CheckInCase>
{
};

// The three cases share one course: a check-in too early, the check-out, then the check-in under
// test. They differ only in the scripts set before the start and in the traces expected at the
// end.
TEST_P(CheckInRoadCases, CheckOutThenCheckInOfThePage)
{
    const CheckInCase kind = GetParam();
    ServeDocument812();
    // Builds only the preset part of a page record; the page lambda adds the identifying
    // positions. An example is presets(3, L"Prensa", {web}), which puts 3 at position 6 and the
    // additional preset at position 14.
    auto presets = [](int id, const wchar_t* name, const std::vector<SimValue>& additional) {
        return std::vector<std::pair<std::size_t, SimValue>>{
            {6, SimValue::Int(id)}, {7, SimValue::String(name)}, {8, SimValue::Int(1)}, {9, SimValue::String(L"")},
            {10, SimValue::Bool(false)}, {14, SimValue::Array(additional)}};
    };
    // The list is taken by value because the common positions are appended to it. They end up
    // after positions 6 to 14, which is fine since each value carries its own position.
    auto page = [](int number, int id, std::vector<std::pair<std::size_t, SimValue>> more) {
        more.insert(more.end(), {{0, SimValue::Int(number)}, {1, SimValue::Int(id)}, {2, SimValue::Int(number)},
                                 {3, SimValue::Int(0)}, {4, SimValue::Int(0)}, {20, SimValue::Int(0)}});
        return Fields(21, more);
    };
    // The additional preset for page 45. Its ID 7 returns in the expected file name
    // srv812_45OP_(P7).pdf.
    const SimValue web = Fields(5, {{0, SimValue::Int(7)}, {1, SimValue::String(L"Web")}, {2, SimValue::Int(1)}});
    // Page 46 has presets too, but only page 45 is checked in.
    road_->Server().SetAnswer(
        kSyncDocPages, SimAnswer::Data({SimValue::Array({page(1, 45, presets(3, L"Prensa", {web})),
                                                         page(2, 46, presets(7, L"Web", {}))}),
                                        SimValue::Empty(), SimValue::Bool(false), SimValue::Int(0)}));
    // This one answer serves every preset request, so the first preset asked for already fails.
    if (kind == CheckInCase::PresetMissing) {
        road_->Server().SetAnswer(kGetPresets, SimAnswer::Error(14, L"No such preset"));
    } else {
        // The reply depends on the ID in the first parameter: 3 gives Prensa and any other ID
        // gives Web, so one script serves both presets of page 45.
        road_->Server().SetScript(kGetPresets, [](const SimRequest& request) {
            const int id = static_cast<int>(request.params->items.at(0).number);
            return SimAnswer::Data({SimValue::Array({SimValue::Array(
                {SimValue::Int(id), SimValue::String(id == 3 ? L"Prensa" : L"Web"), SimValue::Int(1),
                 SimValue::Base64("Name=x\nDescription=From the server\nCompatibility=1.4\n")})})});
        });
    }
    if (kind == CheckInCase::PdfUploadRefused) {
        // The attachment type of the first parameter decides: PrevioPDF gets error 61, while the
        // page document, sent as PaginaInDesign, gets an empty success.
        road_->Server().SetScript(kUploadFile, [](const SimRequest& request) {
            if (request.params->items.at(0).attachmentType == "PrevioPDF")
                return SimAnswer::Error(61, L"Disk full");
            return SimAnswer::Data({});
        });
    }
    ASSERT_NO_FATAL_FAILURE(StartRoad());

    // The journals are never cleared, so the counts below cover this attempt too. It must
    // therefore send no upload, check-in or unlock of its own.
    const AnswerError early = CheckIn(45);
    ASSERT_TRUE(early) << "page 45 is not checked out yet";
    EXPECT_EQ(early->first, 38);
    ASSERT_FALSE(CheckOut({45}));
    const fs::path file = Repository() / "Paginas" / "812" / "srv812.indd";
    ASSERT_TRUE(fs::is_regular_file(file));

    const AnswerError error = CheckIn(45);

    const SimJournal& journal = road_->Server().Journal();
    const std::vector<SimRequest> uploads = journal.RequestsForCode(kUploadFile);
    const std::vector<std::string> hostJournal = road_->HostJournal();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and whatever follows the file name in the line is ignored.
    const bool closed = std::any_of(hostJournal.begin(), hostJournal.end(), [](const std::string& line) {
        return line.rfind("document: close \"srv812.indd\"", 0) == 0;
    });
    switch (kind) {
    case CheckInCase::Completed: {
        EXPECT_FALSE(error) << (error ? error->first : 0);
        // Both presets installed before the first export; page 45's PDFs each once, page 46 none.
        std::vector<std::string> order;
        // Both kinds of request are merged in order of arrival, since separate lists per code
        // could not show that the presets come before the uploads.
        for (const SimRequest& request : journal.Requests())
            if (request.commandType == kGetPresets || request.commandType == kUploadFile)
                order.push_back(request.commandType == kGetPresets ? "preset"
                                                                   : request.params->items.at(0).attachmentType);
        EXPECT_EQ(order, (std::vector<std::string>{"preset", "preset", "PaginaInDesign", "PrevioPDF", "PrevioPDF",
                                                   "PrevioPDF"}));
        std::vector<std::wstring> names;
        // Starts at 1 because upload 0 is the page document, which is checked after the loop.
        for (std::size_t i = 1; i < uploads.size(); ++i) {
            names.push_back(uploads[i].params->items.at(0).text);
            ASSERT_EQ(uploads[i].attachments.size(), 1u);
            const fs::path written = road_->Folder() / ("uploaded-" + std::to_string(i) + ".pdf");
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before mutool reads it.
            std::ofstream(written, std::ios::binary) << uploads[i].attachments[0].bytes;
            const std::string info = RunTool("mutool info '" + written.string() + "' 2>&1");
            EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
        }
        // One page yields three PDFs: two without a preset mark in the name, and one for the
        // additional preset 7.
        EXPECT_EQ(names, (std::vector<std::wstring>{L"srv812_45.pdf", L"srv812_45LR.pdf", L"srv812_45OP_(P7).pdf"}));
        ASSERT_FALSE(uploads.empty());
        ASSERT_EQ(uploads[0].attachments.size(), 1u);
        // Only the first four bytes are compared, enough to tell the file type. The whole file
        // need not match, as the local copy can be saved again after the download.
        EXPECT_EQ(uploads[0].attachments[0].bytes.substr(0, 4), ReadBytes(road_->Folder() / "srv812.indd").substr(0, 4))
            << "the page document went up";
        ASSERT_EQ(journal.RequestsForCode(kCheckIn).size(), 1u);
        // The check-in lists three entries here, as many as the PDFs uploaded.
        EXPECT_EQ(journal.RequestsForCode(kCheckIn)[0].params->items.at(12).items.size(), 3u);
        EXPECT_TRUE(journal.RequestsForCode(kUnlockDocument).empty());
        EXPECT_TRUE(closed) << "the checked-in document is closed";
        break;
    }
    case CheckInCase::PdfUploadRefused:
        ASSERT_TRUE(error);
        EXPECT_EQ(error->first, 61);
        EXPECT_EQ(error->second, L"Disk full");
        EXPECT_EQ(uploads.size(), 2u) << "the document, then the first PDF";
        EXPECT_TRUE(journal.RequestsForCode(kCheckIn).empty());
        // A failed check-in sends one unlock, where a completed one sends none.
        EXPECT_EQ(journal.RequestsForCode(kUnlockDocument).size(), 1u);
        EXPECT_FALSE(closed) << "the document stays open, checked out";
        break;
    case CheckInCase::PresetMissing:
        ASSERT_TRUE(error);
        // The server's code is not passed on as it is: 14 becomes part of the text and the answer
        // carries 20. A refused upload, by contrast, keeps its own code 61.
        EXPECT_EQ(error->first, 20);
        EXPECT_EQ(error->second, L"Error 14: No such preset");
        EXPECT_TRUE(uploads.empty());
        EXPECT_TRUE(journal.RequestsForCode(kCheckIn).empty());
        EXPECT_EQ(journal.RequestsForCode(kUnlockDocument).size(), 1u);
        EXPECT_FALSE(closed);
        break;
    }
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

/// The close-session request with page 45 checked out; the parameter is the host's answer to the
/// question: 1 "Yes" checks the document in, 2 "No" leaves it checked out.
class CloseSessionRoadCases : public CheckInRoadTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CloseSessionRoadCases, ClientCloseSessionAsksOnceAndAnswersNoError)
{
    const bool yes = GetParam() == 1;
    // The parameter is handed over as the host's scripted answer before the start, so the question
    // can be answered without a user.
    Make({}, {GetParam()});
    ServeDocument812();
    std::vector<SimValue> pages;
    // Number 1 gives page 45 and number 2 gives page 46. Position 6 is 0 where the check-in cases
    // put a preset ID, and no preset answer is set up.
    for (int number : {1, 2})
        pages.push_back(Fields(21, {{0, SimValue::Int(number)}, {1, SimValue::Int(44 + number)},
                                    {2, SimValue::Int(number)}, {3, SimValue::Int(0)}, {4, SimValue::Int(0)},
                                    {6, SimValue::Int(0)}, {20, SimValue::Int(0)}}));
    road_->Server().SetAnswer(kSyncDocPages, SimAnswer::Data({SimValue::Array(pages), SimValue::Empty(),
                                                              SimValue::Bool(false), SimValue::Int(0)}));
    ASSERT_NO_FATAL_FAILURE(StartRoad());
    ASSERT_FALSE(CheckOut({45}));

    mkel__ClientCloseSession_Request request{};
    const AnswerError error = Post(request);

    // The message is evaluated only when the expectation fails, and then the error holds a value.
    EXPECT_FALSE(error) << error->first;
    const std::vector<SimRequest> checkIns = road_->Server().Journal().RequestsForCode(kCheckIn);
    ASSERT_EQ(checkIns.size(), yes ? 1u : 0u);
    if (yes)
        EXPECT_EQ(checkIns[0].params->items.at(1).items.at(0).number, 812);
    const std::vector<std::string> journal = road_->HostJournal();
    // Exactly one line must match, so asking a second time fails the test just as not asking does.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) {
                                return line.find("alert: modal \"The client is closing.") != std::string::npos;
                            }),
              1);
    // The two values must differ: after "Yes" the file must be gone, after "No" it must still
    // exist.
    EXPECT_NE(fs::exists(Repository() / "Paginas" / "812" / "srv812.indd"), yes)
        << "a checked-in document is closed and its folder removed";
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseSessionRoadCases, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Yes" : "No"; });

INSTANTIATE_TEST_SUITE_P(Cases, CheckInRoadCases,
                         ::testing::Values(CheckInCase::Completed, CheckInCase::PdfUploadRefused,
                                           CheckInCase::PresetMissing),
                         [](const ::testing::TestParamInfo<CheckInCase>& info) {
                             switch (info.param) {
                             case CheckInCase::Completed:
                                 return std::string("Completed");
                             case CheckInCase::PdfUploadRefused:
                                 return std::string("PdfUploadRefused");
                             case CheckInCase::PresetMissing:
                                 return std::string("PresetMissing");
                             }
                             // Reached only for a value outside the three enumerators. Without a
                             // default label, compilers can warn when a new case is not named
                             // here.
                             return std::string("Unknown");
                         });
} // namespace check_in_road
