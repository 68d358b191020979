// zel_simserver with the interactive data set, over its wire: a user who may check out checks a page
// out, downloads its document and checks it in, and the new version lists with --list-document; the
// read-only user is refused; the written data set serves the same; 30,000 items come back in time.

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SimServerProcess.h"
#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "testing/SimServerRow.h"
#include "testing/dataset/SimInteractiveDataSet.h"

namespace interactive_program {

constexpr const char* kProgram = ZEL_BINARY_DIR "/testing/zel_simserver";
constexpr int kLogin = 58;
constexpr int kCheckOut = 48;
constexpr int kDownloadDoc = 49;
constexpr int kSyncDocPages = 53;
constexpr int kUploadFile = 277;
constexpr int kCheckIn = 50;
constexpr int kExecuteQuery = 267;
constexpr int kDownloadVersion = 109;
constexpr int kConfigurationUnits = 7;
constexpr int kPageStages = 145;
constexpr int kValidNextPageStages = 275;
constexpr int kObjectStageInfo = 121;
constexpr int kFirstArticleId = 4101;  // the first page's article

// A client of the server's ExecCommand: one request at a time, its answer readable until the next.
class WireClient
{
public:
    explicit WireClient(std::string endpoint) : endpoint_(std::move(endpoint))
    {
        proxy_.recv_timeout = 120;
        proxy_.send_timeout = 60;
        proxy_.connect_timeout = 10;
    }

    // Sends the command with the parameters (and the session); false when the call failed.
    bool Send(int code, const std::vector<SimValue>& params, int session = 0)
    {
        params_ = MakeHeapArray(SimValue::Array(params));
        vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
        request->mCommandType = code;
        request->mIdSesion = session;
        request->mParams = params_.get();
        const bool sent = Run(request);
        request->mParams = nullptr;
        return sent;
    }

    // Sends the command with one attached file in slot 0, as an upload sends it: a DIME attachment
    // of the type with the option "<name>:<size>".
    bool SendFile(int code, const std::string& type, const std::wstring& name, const std::string& bytes, int session)
    {
        attached_ = bytes;
        auto* file = soap_new_vys__attachedDataFile(&proxy_);
        file->EnsureData();
        file->file->__ptr = reinterpret_cast<unsigned char*>(attached_.data());
        file->file->__size = static_cast<int>(attached_.size());
        file->SetType(type);
        file->SetSize(static_cast<int>(attached_.size()));
        file->SetName(name);
        auto* params = soap_new_vys__array(&proxy_);
        params->Resize(1);
        *params->GetItemSlot(0) = file;
        vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
        request->mCommandType = code;
        request->mIdSesion = session;
        request->mParams = params;
        return Run(request);
    }

    int ErrorCode() const
    {
        return result_.data->mError != nullptr ? result_.data->mError->GetInt(0) : 0;
    }
    vys__array* Data() const { return result_.data->mData; }
    // The bytes of the first DIME attachment of the last answer; empty when none came.
    std::string FirstAttachment()
    {
        for (soap_multipart::iterator part = proxy_.dime.begin(); part != proxy_.dime.end(); ++part)
            if ((*part).ptr != nullptr)
                return std::string((*part).ptr, (*part).size);
        return {};
    }
    const char* FaultText() { return proxy_.fault != nullptr ? "fault" : "no answer"; }

private:
    bool Run(vys__CRequest* request)
    {
        result_ = {};
        const int status = proxy_.ExecCommand(endpoint_.c_str(), nullptr, request, result_);
        return status == SOAP_OK && result_.data != nullptr;
    }

    std::string endpoint_;
    KelSSvrProxy proxy_;
    std::unique_ptr<vys__array> params_;
    nskel__ExecCommandResponse result_{};
    std::string attached_;
};

std::string Endpoint(SimServerProcess& server)
{
    const std::string line = server.FirstLine();
    if (line.rfind("port ", 0) != 0)
        return {};
    return "http://127.0.0.1:" + line.substr(5);
}

std::vector<SimValue> LoginParams(const std::wstring& login, const std::wstring& password)
{
    return {SimValue::Empty(), SimValue::Empty(), SimValue::String(login), SimValue::String(password), SimValue::Empty()};
}

std::vector<SimValue> CheckOutParams(int page, bool readOnly)
{
    return {SimValue::Bool(readOnly), SimValue::Bool(true), SimValue::Bool(true), SimValue::Array({SimValue::Int(page)}),
            SimValue::Empty(), SimValue::Empty(), SimValue::Int(3), SimValue::Bool(false), SimValue::Int(0)};
}

std::vector<SimValue> QueryParams(int query, int firstRow, int rows)
{
    return {SimValue::Int(query), SimValue::String(L"0"), SimValue::String(L"0"), SimValue::Empty(), SimValue::Empty(),
            SimValue::Empty(), SimValue::Int(firstRow), SimValue::Int(rows), SimValue::Bool(false), SimValue::Bool(false),
            SimValue::Array({})};
}

std::string Lines(const std::string& events)
{
    std::ifstream in(events);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SimInteractiveProgram, APageCheckOutAndCheckInMakeAVersionThatLists)
{
    TestTemporaryHome folder;
    const std::string store = (folder.Path() / "versions").string();
    const std::string events = (folder.Path() / "events.txt").string();
    const std::string journal = (folder.Path() / "journal.json").string();
    SimServerProcess server({kProgram, "--data-set", "interactive", "--store-folder", store, "--events", events, "--journal", journal});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty()) << "the server did not start";
    WireClient client(endpoint);

    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    ASSERT_EQ(client.ErrorCode(), 0);
    const int session = client.Data()->GetInt(0);
    EXPECT_EQ(client.Data()->GetInt(1), SimInteractiveDataSet::kEditorUserId);

    // Check-out of the first page: its document's record, then the document's file.
    ASSERT_TRUE(client.Send(kCheckOut, CheckOutParams(SimInteractiveDataSet::kFirstPageId, false), session));
    ASSERT_EQ(client.ErrorCode(), 0);
    vys__array* record = client.Data()->GetArray(0)->GetArray(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetInt(0), SimInteractiveDataSet::kFirstDocumentId);
    EXPECT_EQ(record->GetInt(1), 1) << "version";
    const std::wstring fileName = record->GetString(2);
    EXPECT_EQ(fileName, L"dp-1216-portada.indd");
    ASSERT_TRUE(client.Send(kDownloadDoc, {SimValue::String(fileName), SimValue::Int(1), SimValue::Empty(), SimValue::Int(3)},
                            session));
    ASSERT_EQ(client.ErrorCode(), 0);
    const std::string document = client.FirstAttachment();
    ASSERT_FALSE(document.empty()) << "the page document came as an attachment";

    // Check-in: synchronise the pages, upload the document, check it in.
    const SimValue page1 = SimServerRow(21).Int(0, 1).Int(1, SimInteractiveDataSet::kFirstPageId).Int(18, 2).ToValue();
    const SimValue page2 = SimServerRow(21).Int(0, 2).Int(1, SimInteractiveDataSet::kFirstPageId + 1).Int(18, 3).ToValue();
    ASSERT_TRUE(client.Send(kSyncDocPages, {SimValue::Int(SimInteractiveDataSet::kFirstDocumentId), SimValue::Int(1),
                                            SimValue::Array({page1, page2})},
                            session));
    ASSERT_EQ(client.ErrorCode(), 0);
    ASSERT_TRUE(client.SendFile(kUploadFile, "PaginaInDesign", L"dp-1216-portada.indd", document, session));
    ASSERT_EQ(client.ErrorCode(), 0);
    const SimValue sent = SimServerRow(29)
                              .Int(0, SimInteractiveDataSet::kFirstDocumentId)
                              .Text(2, L"dp-1216-portada.indd")
                              .Int(3, 1)
                              .ToValue();
    ASSERT_TRUE(client.Send(kCheckIn, {SimValue::Bool(false), sent}, session));
    ASSERT_EQ(client.ErrorCode(), 0) << TestTemporaryHome::ReadFile(journal).substr(0, 20000);
    EXPECT_EQ(client.Data()->GetArray(0)->GetInt(1), 2) << "the check-in made version 2";

    // Both versions can be downloaded; the new one lists with its pages and the tagged headline.
    ASSERT_TRUE(client.Send(kDownloadVersion, {SimValue::Int(SimInteractiveDataSet::kFirstDocumentId), SimValue::Int(1),
                                               SimValue::Bool(false)},
                            session));
    EXPECT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(client.Data()->GetString(2), L"dp-1216-portada_v1");
    EXPECT_EQ(server.Stop(), 0);
    const std::string written = Lines(events);
    EXPECT_NE(written.find("checkout user=editor documents=2101"), std::string::npos) << written;
    EXPECT_NE(written.find("checkin user=editor document=2101 version=2"), std::string::npos) << written;

    const std::string version = store + "/document-2101-2.indd";
    SimServerProcess listing({kProgram, "--list-document", version});
    int status = -1;
    const std::string text = listing.AllOutput(status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("document id=2101"), std::string::npos) << text;
    EXPECT_NE(text.find("page 2 id=3102"), std::string::npos) << text;
    EXPECT_NE(text.find("El puerto bate su record de contenedores"), std::string::npos) << text;
    EXPECT_NE(text.find("note spread=1 author=\"Elena Editora\""), std::string::npos) << "the page's annotations";
}

// The read-only user: an editing check-out is refused with the server's error and marks nothing, a
// check-in likewise; a read-only check-out is answered. A wrong password is refused.
TEST(SimInteractiveProgram, TheReadOnlyUserIsRefusedCheckOut)
{
    TestTemporaryHome folder;
    const std::string events = (folder.Path() / "events.txt").string();
    SimServerProcess server({kProgram, "--data-set", "interactive", "--events", events});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty());
    WireClient client(endpoint);

    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"lector", L"redaccion")));
    EXPECT_EQ(client.ErrorCode(), 43) << "the editor's password is not the reader's";
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"lector", L"lectura")));
    ASSERT_EQ(client.ErrorCode(), 0);
    const int session = client.Data()->GetInt(0);

    ASSERT_TRUE(client.Send(kCheckOut, CheckOutParams(SimInteractiveDataSet::kFirstPageId, false), session));
    EXPECT_EQ(client.ErrorCode(), 3);
    EXPECT_TRUE(client.Data() == nullptr || client.Data()->GetArray(0) == nullptr) << "no documents";
    ASSERT_TRUE(client.Send(kCheckIn, {SimValue::Bool(false), SimServerRow(29).Int(0, SimInteractiveDataSet::kFirstDocumentId).ToValue()},
                            session));
    EXPECT_EQ(client.ErrorCode(), 3);
    ASSERT_TRUE(client.Send(kCheckOut, CheckOutParams(SimInteractiveDataSet::kFirstPageId, true), session));
    EXPECT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(client.Data()->GetArray(0)->GetArray(0)->GetInt(0), SimInteractiveDataSet::kFirstDocumentId);

    EXPECT_EQ(server.Stop(), 0);
    const std::string written = Lines(events);
    EXPECT_NE(written.find("login user=\"lector\" credentials=refused"), std::string::npos) << written;
    EXPECT_NE(written.find("checkout user=lector refused"), std::string::npos) << written;
    EXPECT_NE(written.find("checkout user=lector read-only documents=2101"), std::string::npos) << written;
    EXPECT_EQ(written.find("lectura"), std::string::npos) << "no password in the events";
}

// (id, kind, stage, name) of each row of an object-stage-info answer.
std::vector<std::tuple<int, int, int, std::wstring>> StageRows(WireClient& client)
{
    std::vector<std::tuple<int, int, int, std::wstring>> rows;
    vys__array* list = client.Data() != nullptr ? client.Data()->GetArray(0) : nullptr;
    for (int i = 0; list != nullptr && i < list->__sizeitem; ++i) {
        vys__array* row = list->GetArray(i);
        rows.emplace_back(row->GetInt(0), row->GetInt(1), row->GetInt(2), row->GetString(5));
    }
    return rows;
}

std::vector<SimValue> StageInfoParams()
{
    const auto record = [](int id, int kind) { return SimServerRow(3).Int(0, id).Int(1, kind).ToValue(); };
    return {SimValue::Array({record(SimInteractiveDataSet::kFirstPageId, 5), record(SimInteractiveDataSet::kFirstPageId + 1, 5),
                             record(kFirstArticleId, 6), record(99999, 5)})};
}

// A page synchronisation of the first document that asks for page stage `pageStage` (first page)
// and article stage `articleStage` (its article).
std::vector<SimValue> SyncParams(int pageStage, int articleStage)
{
    const SimValue page1 =
        SimServerRow(21).Int(0, 1).Int(1, SimInteractiveDataSet::kFirstPageId).Int(13, pageStage).Int(18, 2).ToValue();
    const SimValue page2 = SimServerRow(21).Int(0, 2).Int(1, SimInteractiveDataSet::kFirstPageId + 1).Int(18, 3).ToValue();
    return {SimValue::Int(SimInteractiveDataSet::kFirstDocumentId), SimValue::Int(1), SimValue::Array({page1, page2}),
            SimValue::Empty(), SimValue::Empty(), SimValue::Empty(),
            SimValue::Array({SimServerRow(2).Int(0, kFirstArticleId).Int(1, articleStage).ToValue()})};
}

// The workflow a check-in moves pages and articles through: the unit, its stages and the moves it
// allows, each object's current stage; the stages a page synchronisation asks for are taken with
// that document's check-in (and shown from then on), those of a refused check-in are not.
TEST(SimInteractiveProgram, ACheckInMovesThePagesAndArticlesToTheStagesItsSynchronisationAskedFor)
{
    TestTemporaryHome folder;
    const std::string events = (folder.Path() / "events.txt").string();
    SimServerProcess server({kProgram, "--data-set", "interactive", "--events", events});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty());
    WireClient client(endpoint);
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    ASSERT_EQ(client.ErrorCode(), 0);
    const int editor = client.Data()->GetInt(0);

    ASSERT_TRUE(client.Send(kConfigurationUnits, {}, editor));
    ASSERT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(client.Data()->GetArray(0)->__sizeitem, 1);
    EXPECT_EQ(client.Data()->GetArray(0)->GetArray(0)->GetInt(0), 1) << "the documents' unit";
    ASSERT_TRUE(client.Send(kPageStages, {SimValue::Int(1)}, editor));
    ASSERT_EQ(client.Data()->GetArray(0)->__sizeitem, 4);
    EXPECT_EQ(client.Data()->GetArray(0)->GetArray(1)->GetInt(0), 2);
    EXPECT_EQ(client.Data()->GetArray(0)->GetArray(1)->GetString(1), L"Redaccion");
    EXPECT_LT(client.Data()->GetArray(0)->GetArray(0)->GetInt(3), client.Data()->GetArray(0)->GetArray(1)->GetInt(3))
        << "the stages' order";
    EXPECT_EQ(client.Data()->GetInt(1), 4) << "the final stage";
    ASSERT_TRUE(client.Send(kValidNextPageStages, {SimValue::Int(1)}, editor));
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < client.Data()->GetArray(0)->__sizeitem; ++i)
        moves.emplace_back(client.Data()->GetArray(0)->GetArray(i)->GetInt(1), client.Data()->GetArray(0)->GetArray(i)->GetInt(2));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}}));

    using Rows = std::vector<std::tuple<int, int, int, std::wstring>>;
    const Rows atStart{{3101, 5, 1, L""}, {3102, 5, 1, L""}, {kFirstArticleId, 6, 1, L"El puerto bate su record de contenedores"}};
    ASSERT_TRUE(client.Send(kObjectStageInfo, StageInfoParams(), editor));
    ASSERT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(StageRows(client), atStart) << "the unknown page has no row";

    // The reader's check-in is refused: what his synchronisation asked for is not taken.
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"lector", L"lectura")));
    const int reader = client.Data()->GetInt(0);
    ASSERT_TRUE(client.Send(kSyncDocPages, SyncParams(4, 4), reader));
    ASSERT_TRUE(client.Send(kCheckIn, {SimValue::Bool(false), SimServerRow(29).Int(0, SimInteractiveDataSet::kFirstDocumentId).ToValue()},
                            reader));
    EXPECT_EQ(client.ErrorCode(), 3);
    ASSERT_TRUE(client.Send(kObjectStageInfo, StageInfoParams(), reader));
    EXPECT_EQ(StageRows(client), atStart);

    // The editor's check-in takes the stages of his synchronisation: the first page and its
    // article move on, the second page stays.
    ASSERT_TRUE(client.Send(kCheckOut, CheckOutParams(SimInteractiveDataSet::kFirstPageId, false), editor));
    ASSERT_EQ(client.ErrorCode(), 0);
    ASSERT_TRUE(client.Send(kDownloadDoc, {SimValue::String(L"dp-1216-portada.indd"), SimValue::Int(1), SimValue::Empty(), SimValue::Int(3)},
                            editor));
    const std::string document = client.FirstAttachment();
    ASSERT_FALSE(document.empty());
    ASSERT_TRUE(client.Send(kSyncDocPages, SyncParams(2, 3), editor));
    ASSERT_EQ(client.ErrorCode(), 0);
    ASSERT_TRUE(client.SendFile(kUploadFile, "PaginaInDesign", L"dp-1216-portada.indd", document, editor));
    const SimValue sent =
        SimServerRow(29).Int(0, SimInteractiveDataSet::kFirstDocumentId).Text(2, L"dp-1216-portada.indd").Int(3, 1).ToValue();
    ASSERT_TRUE(client.Send(kCheckIn, {SimValue::Bool(false), sent}, editor));
    ASSERT_EQ(client.ErrorCode(), 0);
    ASSERT_TRUE(client.Send(kObjectStageInfo, StageInfoParams(), editor));
    EXPECT_EQ(StageRows(client),
              (Rows{{3101, 5, 2, L""}, {3102, 5, 1, L""}, {kFirstArticleId, 6, 3, L"El puerto bate su record de contenedores"}}));
    // The browser's lists show the new stages.
    ASSERT_TRUE(client.Send(kExecuteQuery, QueryParams(SimInteractiveDataSet::kArticlesQueryId, -1, 200), editor));
    bool listed = false;
    for (int i = 0; i < client.Data()->GetArray(2)->__sizeitem; ++i) {
        vys__array* row = client.Data()->GetArray(2)->GetArray(i);
        if (row->GetInt(1) == kFirstArticleId) {
            listed = true;
            EXPECT_EQ(row->GetInt(4), 3) << "the article's stage in the list";
        }
    }
    EXPECT_TRUE(listed);

    EXPECT_EQ(server.Stop(), 0);
    const std::string written = Lines(events);
    EXPECT_NE(written.find("stage user=editor page=3101 from=1 to=2"), std::string::npos) << written;
    EXPECT_NE(written.find("stage user=editor ei=4101 from=1 to=3"), std::string::npos) << written;
    EXPECT_EQ(written.find("stage user=lector"), std::string::npos) << written;
    EXPECT_EQ(written.find("page=3102 from"), std::string::npos) << written;
}

// --delay holds the answers of one command (and no other's); --client-service-user must name a
// user of the data set.
TEST(SimInteractiveProgram, ADelayHoldsOneCommandsAnswersAndAClientServiceUserMustExist)
{
    SimServerProcess server({kProgram, "--data-set", "interactive", "--delay", "121:1500"});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty());
    WireClient client(endpoint);
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    const int session = client.Data()->GetInt(0);
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.Send(kObjectStageInfo, StageInfoParams(), session));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500));
    EXPECT_EQ(StageRows(client).size(), 3u) << "the answer itself is the same";
    EXPECT_EQ(server.Stop(), 0);

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{kProgram, "--data-set", "interactive", "--client-service", "0", "--client-service-user", "nadie"},
          std::vector<std::string>{kProgram, "--delay", "121"}, std::vector<std::string>{kProgram, "--delay", "x:10"},
          std::vector<std::string>{kProgram, "--hold", "x"}, std::vector<std::string>{kProgram, "--hold", "-1"}}) {
        SimServerProcess refused(arguments);
        int status = -1;
        const std::string output = refused.AllOutput(status);
        EXPECT_NE(status, 0) << arguments.back();
        EXPECT_EQ(output.find("port "), std::string::npos) << output;
    }
}

// --hold keeps every answer to one command until the program gets SIGUSR1, however long that takes,
// while it answers other commands; after the signal the held answer goes and later ones are not held.
TEST(SimInteractiveProgram, AHeldCommandIsAnsweredOnlyAfterTheReleaseSignal)
{
    TestTemporaryHome folder;
    const std::string events = (folder.Path() / "events.txt").string();
    SimServerProcess server({kProgram, "--data-set", "interactive", "--events", events, "--hold", "121"});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty());
    WireClient client(endpoint);
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    const int session = client.Data()->GetInt(0);

    WireClient held(endpoint);
    std::future<std::size_t> heldRows = std::async(std::launch::async, [&] {
        return held.Send(kObjectStageInfo, StageInfoParams(), session) ? StageRows(held).size() : 0u;
    });
    ASSERT_TRUE(WaitUntil([&] { return Lines(events).find("hold ") != std::string::npos; }, kEventDeadline));
    // Another command is answered meanwhile; the held one still is not.
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    EXPECT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(heldRows.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the answer was not held";

    ASSERT_TRUE(server.Signal(SIGUSR1));
    ASSERT_EQ(heldRows.wait_for(kEventDeadline), std::future_status::ready);
    EXPECT_EQ(heldRows.get(), 3u) << "the held answer is the same as ever";
    // Held no more.
    ASSERT_TRUE(client.Send(kObjectStageInfo, StageInfoParams(), session));
    EXPECT_EQ(StageRows(client).size(), 3u);
    EXPECT_EQ(server.Stop(), 0);

    // The events: the login, the hold, the second login, the release, then the held request as
    // its answer went, and the later one unheld.
    std::vector<std::string> lines;
    std::istringstream in(Lines(events));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find(" [")));
    const std::string login = "login user=\"editor\" credentials=accepted";
    const std::vector<std::string> expected = {login, "request 1 ExecCommand 58 SCLogin", "hold 2 ExecCommand 121",
                                               login, "request 3 ExecCommand 58 SCLogin", "release",
                                               "request 2 ExecCommand 121", "request 4 ExecCommand 121"};
    EXPECT_EQ(lines, expected);
}

// The data set written as JSON and read back with --data-set serves the same; --items adds the
// generated articles, and the browser's query over 30,000 of them loads through the wire in time.
TEST(SimInteractiveProgram, TheWrittenSetServesTheSameAndThirtyThousandItemsLoad)
{
    TestTemporaryHome folder;
    const std::string file = (folder.Path() / "interactive.json").string();
    {
        SimServerProcess writer({kProgram, "--write-data-set", file, "--items", "30000"});
        int status = -1;
        writer.AllOutput(status);
        ASSERT_EQ(status, 0);
    }
    const nlohmann::json written = nlohmann::json::parse(TestTemporaryHome::ReadFile(file));
    EXPECT_EQ(written.at("generatedItems"), 30000);
    EXPECT_EQ(written.at("documents").size(), 12u);

    const auto start = std::chrono::steady_clock::now();
    SimServerProcess server({kProgram, "--data-set", file});
    const std::string endpoint = Endpoint(server);
    ASSERT_FALSE(endpoint.empty());
    const auto started = std::chrono::steady_clock::now();
    WireClient client(endpoint);
    ASSERT_TRUE(client.Send(kLogin, LoginParams(L"editor", L"redaccion")));
    ASSERT_EQ(client.ErrorCode(), 0);
    const int session = client.Data()->GetInt(0);

    const auto asked = std::chrono::steady_clock::now();
    // No page size, as the client asks by default: every row.
    ASSERT_TRUE(client.Send(kExecuteQuery, QueryParams(SimInteractiveDataSet::kArticlesQueryId, -1, 0), session));
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_EQ(client.ErrorCode(), 0);
    EXPECT_EQ(client.Data()->GetInt(1), 30028);
    ASSERT_NE(client.Data()->GetArray(2), nullptr);
    EXPECT_EQ(client.Data()->GetArray(2)->__sizeitem, 30028);
    const auto ms = [](auto span) { return std::chrono::duration_cast<std::chrono::milliseconds>(span).count(); };
    std::cout << "30,000 items over the wire: server ready in " << ms(started - start) << " ms, query of all rows in "
              << ms(answered - asked) << " ms\n";
    EXPECT_LT(answered - asked, std::chrono::seconds(60));
    EXPECT_EQ(server.Stop(), 0);
}

} // namespace interactive_program
