// The show-versions, book, styles check-out and import-document requests on the road: posted to
// the UI plug-in's listener in zelhost, the simulated content server answering the orders' commands.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/road/SimUiRoad.h"
#include "testing/road/RoadTestSupport.h"

namespace orders_road
{
namespace fs = std::filesystem;

// Each test scripts the simulated server's answers by command code, starts the road, posts
// requests through the fixture and then compares three things: the error in the answer, the files
// in the user's repository and the lines of the host's journal. The same codes later pick the
// received requests out of the server's journal. Files and start-up answers must be in place
// before StartRoad, while an answer needed only by a later request can be set when the host is
// running. A test that calls Make gets a new road, so it scripts its answers after that call. Each
// test also expects exit code 0 from Terminate.
constexpr int kCheckOut = 48;
constexpr int kRegisterDocPages = 52;
constexpr int kDownloadDocVersion = 109;
constexpr int kCheckoutDocStyles = 136;

using road_test::Fields;
using road_test::IntList;
using road_test::ReadBytes;
using road_test::WriteDocument;
using road_test::AnswerError;

class OrdersRoadTest : public road_test::RoadTest
{
protected:
    // Compares whole journal lines, path and quotes included, so a document opened from another
    // folder or without a view does not count. The journal is fetched again on each call, so call
    // this after the request that opens the file has been answered.
    bool Opened(const fs::path& file) const
    {
        const std::vector<std::string> journal = road_->HostJournal();
        return std::find(journal.begin(), journal.end(), "document: open \"" + file.string() + "\" with a view") !=
               journal.end();
    }

    // Each tuple is document id, version, local flag and file name, in that order. The tests leave
    // the file name empty for a version that comes from the server.
    AnswerError ShowVersions(std::vector<std::tuple<int, int, bool, std::wstring>> versions)
    {
        // The count is set first, as the loop writes through entry pointers that the request must
        // already hold.
        mkel__ShowDocumentVersion_Request request{};
        request.SetInfoShowVersionDocCount(static_cast<int>(versions.size()));
        for (std::size_t i = 0; i < versions.size(); ++i) {
            mkel__InfoShowVersionDoc* entry = request.m_InfoShowVersionDoc[i];
            // std::tie binds the four members as references, so one assignment fills the entry.
            // The order here must match the order of the tuple's types: id and version are both
            // int, and a swap would still compile.
            std::tie(entry->m_IdDocumento, entry->m_VersionDocumento, entry->m_LocalDocumento, entry->m_filename) =
                versions[i];
        }
        return Post(request);
    }
};

TEST_F(OrdersRoadTest, ShowDocumentVersionOpensAServerAndALocalVersion)
{
    const std::string served = WriteDocument(road_->Folder() / "served.indd");
    // The opened file takes its name from the third value: "Front v3" becomes "Front v3.indd" in
    // VersionControl/812, and the transfer name dl812.indd does not appear there.
    road_->Server().SetAnswer(kDownloadDocVersion,
                              SimAnswer::Data({SimValue::File("bin", "dl812.indd", served, L"dl812.indd"),
                                               SimValue::Empty(), SimValue::String(L"Front v3")}));
    // The local version starts out under Copias/Paginas/812, but the check below expects it to be
    // opened from VersionControl/812 under the same file name.
    WriteDocument(Repository() / "Copias" / "Paginas" / "812" / "p812(00002).indd");
    ASSERT_NO_FATAL_FAILURE(StartRoad());

    const AnswerError error = ShowVersions({{812, 3, false, L""}, {812, 2, true, L"p812(00002).indd"}});

    EXPECT_FALSE(error) << (error ? error->first : 0);
    const std::vector<SimRequest> downloads = road_->Server().Journal().RequestsForCode(kDownloadDocVersion);
    // Two versions were asked for but one download is expected: the entry with the local flag set
    // must not reach the server.
    ASSERT_EQ(downloads.size(), 1u);
    // Item 1 of the command's parameters is the version, here the 3 of the non-local entry.
    EXPECT_EQ(downloads[0].params->items.at(1).number, 3);
    EXPECT_TRUE(Opened(Repository() / "VersionControl" / "812" / "Front v3.indd"));
    EXPECT_TRUE(Opened(Repository() / "VersionControl" / "812" / "p812(00002).indd"));
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

TEST_F(OrdersRoadTest, ShowDocumentVersionWithARefusedDownloadAnswersTheVersionsNotOpened)
{
    road_->Server().SetAnswer(kDownloadDocVersion, SimAnswer::Error(14, L"No such version"));
    ASSERT_NO_FATAL_FAILURE(StartRoad());

    const AnswerError error = ShowVersions({{812, 3, false, L""}});

    ASSERT_TRUE(error);
    // The server's code 14 and its text are not passed on. The caller gets code 36 and a text
    // naming each refused version as id/version, here 812/3.
    EXPECT_EQ(error->first, 36);
    EXPECT_EQ(error->second, L"Versions not opened: 812/3");
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

// A version keeps the system's records it was checked in with until it is stripped; opening it
// must not put it into the repository folder of the checked-out document, whose file has the
// version's name ("Front").
TEST_F(OrdersRoadTest, AVersionOfACheckedOutDocumentStaysInTheVersionFolder)
{
    road_->ServeDocument(L"srv812.indd", WriteDocument(road_->Folder() / "srv812.indd", 2));
    // The page row: id 40 in field 0, which is the id the check-out asks for, and the page order
    // in field 8.
    const SimValue pages = SimValue::Array({Fields(20, {{0, SimValue::Int(40)}, {7, SimValue::Int(1)}, {8, SimValue::Int(1)}})});
    // Field 2 has to equal the name given to ServeDocument, as the document is fetched by it.
    // Field 4, "Front", names the working file, hence Paginas/812/Front.indd below.
    road_->Server().SetAnswer(
        kCheckOut, SimAnswer::Data({SimValue::Array({Fields(
                       29, {{0, SimValue::Int(812)}, {1, SimValue::Int(3)}, {2, SimValue::String(L"srv812.indd")},
                            {4, SimValue::String(L"Front")}, {7, pages}, {8, SimValue::Array({})}})})}));
    // An ASSERT inside StartRoad leaves only that helper; the wrapper ends the test as well, so
    // nothing is posted to a road that did not start.
    ASSERT_NO_FATAL_FAILURE(StartRoad());
    mkel__RetirarPagina_Request checkOut{};
    checkOut.m_CheckoutLayout = true;
    // The size has to equal the number of values in the list below, since the list is a bare
    // pointer without a length.
    checkOut.__sizePaginas = 1;
    checkOut.m_Paginas = IntList({40});
    ASSERT_FALSE(Post(checkOut));
    const fs::path working = Repository() / "Paginas" / "812" / "Front.indd";
    // The version's bytes are read from this file next, and ReadBytes would give an empty string
    // for a missing one.
    ASSERT_TRUE(fs::is_regular_file(working));
    // Version 2 as the server keeps it: the checked-out document with its records, named "Front".
    road_->Server().SetAnswer(kDownloadDocVersion,
                              SimAnswer::Data({SimValue::File("bin", "dl812.indd", ReadBytes(working), L"dl812.indd"),
                                               SimValue::Empty(), SimValue::String(L"Front")}));
    // Journal length after the check-out, so that saves the check-out itself made are not counted
    // below.
    const std::size_t before = road_->HostJournal().size();

    const AnswerError error = ShowVersions({{812, 2, false, L""}});
    // A later order runs on a later idle pass, after whatever the version's pass scheduled.
    mkel__GetInfoCurDoc_Request barrier{};
    Post(barrier);

    EXPECT_FALSE(error) << (error ? error->first : 0);
    const fs::path version = Repository() / "VersionControl" / "812" / "Front.indd";
    EXPECT_TRUE(Opened(version));
    const std::vector<std::string> journal = road_->HostJournal();
    std::vector<std::string> saves;
    // Starts at the first line written after the check-out. rfind with position 0 matches only at
    // the start of a line, so it is a prefix test.
    for (std::size_t i = before; i < journal.size(); ++i)
        if (journal[i].rfind("document: save", 0) == 0)
            saves.push_back(journal[i]);
    // The comparison is exact: a save into Paginas/812 would show up as an extra line or a
    // different path, even though both files are called Front.indd.
    EXPECT_EQ(saves, (std::vector<std::string>{"document: save \"Front.indd\" to \"" + version.string() + "\"",
                                               "document: save \"Front.indd\" to \"" + version.string() + "\""}))
        << "the version saved where it was opened, before and after its strip";
    std::vector<fs::path> repositoryFiles;
    for (const auto& entry : fs::directory_iterator(working.parent_path()))
        repositoryFiles.push_back(entry.path().filename());
    // Catches a stray file under any other name beside the working file; an overwrite of
    // Front.indd itself would show in the saves above.
    EXPECT_EQ(repositoryFiles, std::vector<fs::path>{"Front.indd"});
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

TEST_F(OrdersRoadTest, BookInDesignMakesABookOfTwoCheckedOutDocuments)
{
    const std::string served = WriteDocument(road_->Folder() / "srv.indd");
    road_->ServeDocument(L"srv812.indd", served);
    road_->ServeDocument(L"srv813.indd", served);
    // The file name follows from the id: 812 gives "srv812.indd". Field 4 stays empty here, so the
    // working file keeps that server name, as the expected paths in the book show.
    auto row = [](int id, int pageId, int order) {
        const SimValue pages =
            SimValue::Array({Fields(20, {{0, SimValue::Int(pageId)}, {7, SimValue::Int(1)}, {8, SimValue::Int(order)}})});
        return Fields(29, {{0, SimValue::Int(id)}, {1, SimValue::Int(1)},
                           {2, SimValue::String(L"srv" + std::to_wstring(id) + L".indd")}, {7, pages},
                           {8, SimValue::Array({})}});
    };
    // The page orders run against the ids and the request: 812 comes first in both but has order
    // 2, while 813 has order 1. A book that merely kept the request's order would therefore fail.
    road_->Server().SetAnswer(kCheckOut, SimAnswer::Data({SimValue::Array({row(812, 40, 2), row(813, 50, 1)})}));
    ASSERT_NO_FATAL_FAILURE(StartRoad());
    mkel__RetirarPagina_Request checkOut{};
    checkOut.__sizePaginas = 2;
    checkOut.m_Paginas = IntList({40, 50});
    ASSERT_FALSE(Post(checkOut));

    mkel__BookInDesign_Request request{};
    request.m_filename = L"Sunday";
    request.__sizeInfoBookInDesign = 2;
    // The outer pointer array is on the C heap like the int lists, while each entry is an object
    // made with new.
    request.m_InfoBookInDesign =
        static_cast<mkel__InfoBookInDesign**>(std::malloc(2 * sizeof(mkel__InfoBookInDesign*)));
    const int ids[] = {812, 813};
    const int pageIds[] = {40, 50};
    for (int i = 0; i < 2; ++i) {
        request.m_InfoBookInDesign[i] = new mkel__InfoBookInDesign{};
        request.m_InfoBookInDesign[i]->m_DocumentId = ids[i];
        request.m_InfoBookInDesign[i]->__sizePages = 1;
        request.m_InfoBookInDesign[i]->m_Pages = IntList({pageIds[i]});
    }
    const AnswerError error = Post(request);

    EXPECT_FALSE(error) << (error ? error->first : 0);
    // Compares the complete file: a header line, then one document path per line, each ended by a
    // newline, the last one too.
    EXPECT_EQ(ReadBytes(Repository() / "Temp" / "Sunday.indb"),
              "HSBOOK 1\n" + (Repository() / "Paginas" / "813" / "srv813.indd").string() + "\n" +
                  (Repository() / "Paginas" / "812" / "srv812.indd").string() + "\n")
        << "813 (page order 1) before 812 (page order 2)";
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

TEST_F(OrdersRoadTest, CheckoutDocStylesOpensBothStylesDocuments)
{
    const std::string styles = WriteDocument(road_->Folder() / "styles.indd");
    // The narrow name is made by cutting each wide character to one char, which holds only for
    // plain ASCII names such as "a.indd".
    auto row = [&styles](int id, const std::wstring& name) {
        return Fields(6, {{0, SimValue::Int(id)},
                          {2, SimValue::File("bin", std::string(name.begin(), name.end()), styles, name)}});
    };
    road_->Server().SetAnswer(kCheckoutDocStyles,
                              SimAnswer::Data({SimValue::Array({row(61, L"a.indd"), row(62, L"b.indd")})}));
    ASSERT_NO_FATAL_FAILURE(StartRoad());
    mkel__CheckoutDocStyles_Request request{};
    request.__sizeDocuments = 2;
    request.m_Documents = IntList({61, 62});

    const AnswerError error = Post(request);

    EXPECT_FALSE(error) << (error ? error->first : 0);
    // Each document goes into a folder named after its own id, so documents 61 and 62 do not share
    // one.
    EXPECT_TRUE(Opened(Repository() / "DocStyles" / "61" / "a.indd"));
    EXPECT_TRUE(Opened(Repository() / "DocStyles" / "62" / "b.indd"));
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

// The parameter tells whether the server refuses the registration: true for the refusal, false for
// the accepted import.
class ImportRoadTest : public OrdersRoadTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ImportRoadTest, ImportDocumentRegistersTheOpenDocumentOrAnswersTheRefusal)
{
    const bool refused = GetParam();
    // The process id keeps test processes running at the same time apart. The folder is not the
    // road's own, so the test removes it at the end.
    const fs::path foreign = fs::temp_directory_path() / ("zel-import-road-" + std::to_string(::getpid())) / "Foreign.indd";
    WriteDocument(foreign, 2);
    // Replaces the road made in SetUp by one that opens the document at start-up. It has to come
    // before SetAnswer, because answers given to the old road's server would go with it.
    Make({foreign});
    if (refused) {
        road_->Server().SetAnswer(kRegisterDocPages, SimAnswer::Error(61, L"Document name taken"));
    } else {
        const SimValue pages =
            SimValue::Array({Fields(20, {{0, SimValue::Int(501)}, {7, SimValue::Int(1)}, {8, SimValue::Int(1)}})});
        // Id 900 in field 0 and "Front" in field 4 decide where the registered document ends up:
        // Paginas/900/Front.indd. "Srv900" in field 2 does not name the file when field 4 is set.
        road_->Server().SetAnswer(
            kRegisterDocPages,
            SimAnswer::Data({Fields(29, {{0, SimValue::Int(900)}, {2, SimValue::String(L"Srv900")}, {3, SimValue::Int(1)},
                                         {4, SimValue::String(L"Front")}, {7, pages}, {8, SimValue::Array({})}}),
                             Fields(1, {{0, SimValue::Array({})}}), SimValue::Array({}), SimValue::Array({})}));
    }
    ASSERT_NO_FATAL_FAILURE(StartRoad());
    mkel__ImportDocument_Request request{};
    request.m_NombreDoc = L"Foreign.indd";
    request.m_idInstPub = 6;
    request.SetInfoImportDocCount(1);
    request.m_InfoImportDoc[0]->m_NumPagDoc = 1;
    request.m_InfoImportDoc[0]->m_PosInsert = 1;

    const AnswerError error = Post(request);

    // Holds for both cases: the refusal comes from the server, after one request that is not
    // repeated.
    ASSERT_EQ(road_->Server().Journal().RequestsForCode(kRegisterDocPages).size(), 1u);
    // The temporary import file is "p{session id}(00000).indd" in Temp.
    std::vector<fs::path> temporary;
    for (const auto& entry : fs::directory_iterator(Repository() / "Temp"))
        if (entry.path().extension() == ".indd")
            temporary.push_back(entry.path());
    if (refused) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->first, 61);
        // Must stop the test on failure, since temporary[0] is read next.
        ASSERT_EQ(temporary.size(), 1u) << "the document stays under its temporary file";
        // Unlike a refused version download, the server's own code 61 and text come through,
        // followed by a sentence with the full path of the temporary file.
        EXPECT_EQ(error->second, L"Document name taken The document was saved as " + temporary[0].wstring() + L".");
        EXPECT_FALSE(fs::exists(Repository() / "Paginas" / "900"));
    } else {
        EXPECT_FALSE(error) << (error ? error->first : 0);
        EXPECT_TRUE(fs::is_regular_file(Repository() / "Paginas" / "900" / "Front.indd"));
        EXPECT_TRUE(temporary.empty()) << "the temporary file is gone";
    }
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
    // Done after Terminate, when the host that had Foreign.indd open has ended.
    fs::remove_all(foreign.parent_path());
}

// The name function gives the cases readable suffixes, Registered for false and Refused for true,
// instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Cases, ImportRoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Refused" : "Registered");
                         });
} // namespace orders_road
