// The server call path against the simulated content server: what a request carries, what each kind
// of outcome gives the caller and the error reporter, time-outs, the size bound and concurrent calls.

#include "session/ZelServerCall.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

#include "FakeLoginData.h"
#include "host/testing/TestHost.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/ProxyPool.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "soapH.h"

namespace {

using namespace server_call_test;
using namespace std::chrono_literals;

TEST_F(ServerCallTest, StampsLoginVersionAndHeaderAndSendsCompressedChunkedSoap12)
{
    StartServer();
    hs::TestHost host;
    FakeLoginData* fake = InstallWorkspaceFake<FakeLoginData>();
    ASSERT_NE(fake, nullptr);
    fake->userId = 101;
    fake->sessionId = 102;

    auto run = [](int userId) {
        ZelServerCall call;
        TestCommand command;
        command.SetIntParam(0, 7);
        command.SetStringParam(2, L"p\u00e1gina");
        command.SetUserId(userId);
        EXPECT_TRUE(call.Execute(command, nullptr, true));
    };
    run(55); // before attach: the facade answers 0 and 0
    ZelLoginData::GetInstance().Attach();
    run(56);
    ZelLoginData::GetInstance().Detach();

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 2u);
    const int expectedIds[2][2] = {{0, 0}, {102, 101}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const SimRequest& request = requests[i];
        EXPECT_EQ(request.commandType, TestCommand::kCode);
        EXPECT_EQ(request.idSesion, expectedIds[i][0]);
        EXPECT_EQ(request.idUsuario, expectedIds[i][1]) << "the login's user replaces the command's";
        ASSERT_TRUE(request.clientVersion.has_value());
        EXPECT_EQ(*request.clientVersion, L"6.1.16");
        ASSERT_TRUE(request.hasHeader);
        EXPECT_EQ(request.headerSessionId, static_cast<unsigned>(expectedIds[i][0]));
        EXPECT_TRUE(request.headerCompressedResponse);
        EXPECT_EQ(request.headerUserId, static_cast<unsigned>(expectedIds[i][1]));
        EXPECT_EQ(request.soapVersion, 2);
        EXPECT_TRUE(request.contentEncoding == "deflate" || request.contentEncoding == "gzip")
            << request.contentEncoding;
        EXPECT_EQ(request.transferEncoding, "chunked");
        EXPECT_FALSE(request.soapAction.has_value()) << *request.soapAction;
        ASSERT_TRUE(request.params.has_value());
        EXPECT_EQ(*request.params, SimValue::Array({SimValue::Int(7), SimValue::Empty(),
                                                    SimValue::String(L"p\u00e1gina"), SimValue::Empty()}))
            << "empty slots travel as placeholders";
    }
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(ServerCallTest, ConsecutiveCallsOfOneThreadShareThePermanentConnection)
{
    StartServer();
    server_.SetScript(TestCommand::kCode, [](const SimRequest& request) {
        return SimAnswer::Data({SimValue::Int(request.params->items[0].number * 10)});
    });
    ZelServerCall call;
    TestCommand first;
    first.SetIntParam(0, 1);
    ASSERT_TRUE(call.Execute(first));
    TestCommand second;
    second.SetIntParam(0, 2);
    ASSERT_TRUE(call.Execute(second));
    EXPECT_EQ(first.GetResultInt0(), 10) << "an earlier answer stays readable while the call lives";
    EXPECT_EQ(second.GetResultInt0(), 20);
    EXPECT_EQ(&call.GetConnection(), &ZelServerAccess::ProxyPool::GetInstance());
}

TEST_F(ServerCallTest, ReleasingAnAnswerForgetsTheCrossOriginHeadersItCarried)
{
    // The runtime keeps these answer headers in the context's memory, which the release frees; kept,
    // the next request over the connection would send them from freed memory.
    StartServer();
    server_.SetScript(TestCommand::kCode, [](const SimRequest&) {
        SimAnswer answer;
        answer.raw = "HTTP/1.1 200 OK\r\nOrigin: http://pages.example\r\nAccess-Control-Request-Method: POST\r\n"
                     "Access-Control-Request-Headers: X-Any\r\nContent-Type: application/soap+xml\r\n"
                     "Content-Length: 0\r\n\r\n";
        return answer;
    });
    ZelServerAccess::KelSSvrProxyConnect connection(false);
    TestCommand command;
    nskel__ExecCommandResponse answer{};
    EXPECT_NE(connection.ExecCommand(command.CompleteRequest(), answer), SOAP_OK);
    EXPECT_NE(connection.origin, nullptr);
    EXPECT_NE(connection.cors_method, nullptr);
    EXPECT_NE(connection.cors_header, nullptr);
    connection.ReleaseReceived();
    EXPECT_EQ(connection.origin, nullptr);
    EXPECT_EQ(connection.cors_method, nullptr);
    EXPECT_EQ(connection.cors_header, nullptr);
}

// One outcome row: what the server answers and what the caller and the reporter see.
struct OutcomeRow
{
    const char* name;
    SimAnswer answer;
    bool result;
    bool hasResponse;
    std::optional<Report::Kind> reported;
    const char* faultText; // a part of the fault description, for fault rows
};

std::vector<OutcomeRow> OutcomeRows()
{
    return {
        {"Success", SimAnswer::Data({SimValue::Int(5)}), true, true, std::nullopt, ""},
        {"ErrorList", SimAnswer::Error(17, L"page is locked", {{3, L"first"}, {4, L"second"}}), false, true,
         Report::Kind::ServerErrors, ""},
        {"SenderFault", SimAnswer::Fault(SimFault::Side::Sender, "nskel:BadSession", "bad session", "sender-detail"),
         false, false, Report::Kind::Fault, "bad session"},
        {"ReceiverFault",
         SimAnswer::Fault(SimFault::Side::Receiver, "nskel:Busy", "server busy", "receiver-detail"), false, false,
         Report::Kind::Fault, "server busy"},
        {"HttpStatus500", SimAnswer::HttpStatus(500), false, false, Report::Kind::Fault, ""},
        {"GarbageXml", SimAnswer::Garbage(), false, false, Report::Kind::Fault, ""},
    };
}

class ServerCallOutcomeTest : public ServerCallTest, public ::testing::WithParamInterface<std::tuple<std::size_t, bool>>
{
};

TEST_P(ServerCallOutcomeTest, ResultResponseAndReport)
{
    const OutcomeRow row = OutcomeRows()[std::get<0>(GetParam())];
    const bool report = std::get<1>(GetParam());
    StartServer();
    server_.SetAnswer(TestCommand::kCode, row.answer);

    ZelServerCall call;
    TestCommand command;
    command.SetIntParam(0, 1);
    EXPECT_EQ(call.Execute(command, nullptr, report), row.result);
    EXPECT_EQ(command.GetResponse() != nullptr, row.hasResponse);
    EXPECT_EQ(server_.Journal().CountForCode(TestCommand::kCode), 1);

    const std::vector<Report> reports = reporter_.Reports();
    if (!report || !row.reported) {
        EXPECT_TRUE(reports.empty()) << "silent mode and success show nothing";
    } else {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, *row.reported);
        EXPECT_NE(reports[0].faultText.find(row.faultText), std::string::npos) << reports[0].faultText;
    }
    if (row.answer.error) {
        EXPECT_TRUE(command.HasError());
        EXPECT_EQ(command.GetErrorCode(), 17);
        EXPECT_EQ(command.GetErrorText(), L"page is locked");
        if (report) {
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports[0].code, 17);
            EXPECT_EQ(reports[0].message, L"page is locked");
            const std::vector<std::pair<int, std::wstring>> details = {{3, L"first"}, {4, L"second"}};
            EXPECT_EQ(reports[0].details, details);
        }
    }
    if (row.answer.data) {
        EXPECT_EQ(command.GetResultInt0(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerCallOutcomeTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, OutcomeRows().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                             return std::string(OutcomeRows()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "Reported" : "Silent");
                         });

// A server text with an unpaired surrogate (the server's own fault) is logged with only that unit
// replaced: the rest of the error and its details stay readable.
TEST_F(ServerCallTest, AServerErrorWithALoneSurrogateIsLoggedWithOnlyThatUnitReplaced)
{
    StartServer();
    const std::wstring lone(1, static_cast<wchar_t>(0xD800));
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Error(17, L"page " + lone + L" is locked",
                                                           {{3, L"held by " + std::wstring(1, wchar_t(0xDC01)) + L"ana"}}));
    ZelErrorReporter::Register(nullptr); // the default reporter: one log line per report

    ZelServerCall call;
    TestCommand command;
    command.SetIntParam(0, 1);
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    EXPECT_EQ(command.GetErrorText(), L"page " + lone + L" is locked") << "the answer keeps the server's units";

    const std::string logs = ReadLogs(LogFolder());
    EXPECT_NE(logs.find("[ERROR] server error 17: page \xEF\xBF\xBD is locked; 3: held by \xEF\xBF\xBD" "ana"),
              std::string::npos)
        << logs;
    EXPECT_EQ(logs.find("could not be described"), std::string::npos) << logs;
}

TEST_F(ServerCallTest, AnAnswerLaterThanTheIoTimeoutFailsTheCall)
{
    HostSettings settings;
    settings.ioTimeout = 1;
    StartServer(settings);
    SimAnswer late = SimAnswer::Data({SimValue::Int(1)});
    late.delay = 4s;
    server_.SetAnswer(TestCommand::kCode, late);

    // A call that waited for the answer would have it: the failure, and what it says, show that the
    // 1 s time-out of a read ended the call.
    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    EXPECT_EQ(command.GetCallFailure(), L"no data from 127.0.0.1:" + std::to_wstring(server_.Port()) +
                                            L" for 1 s (HOST.IOTimeout), after 0 bytes of the answer");
    EXPECT_EQ(command.GetResponse(), nullptr);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_EQ(reporter_.Reports()[0].kind, Report::Kind::Fault);
}

TEST_F(ServerCallTest, AnAnswerAboveTheSizeBoundFailsCleanly)
{
    HostSettings settings;
    settings.maxResponseBytes = 16 * 1024;
    StartServer(settings);
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Base64(RandomBytes(64 * 1024))}));

    ZelServerCall call;
    TestCommand large;
    EXPECT_FALSE(call.Execute(large, nullptr, true));
    EXPECT_EQ(large.GetResponse(), nullptr);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_EQ(reporter_.Reports()[0].kind, Report::Kind::Fault);

    // The same kind of answer below the bound passes, on the same connection.
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Base64(RandomBytes(4 * 1024))}));
    TestCommand small;
    EXPECT_TRUE(call.Execute(small, nullptr, true));
    EXPECT_NE(small.GetResponse(), nullptr);
}

// A list of an answer with more items than HOST.MaxResponseItems fails the call with a fault that
// names the bound and the command, not as a broken connection; one at the bound passes.
TEST_F(ServerCallTest, AListLongerThanTheItemBoundFailsNamingTheBoundAndTheCommand)
{
    HostSettings settings;
    settings.moreHostLines = "MaxResponseItems=50\n";
    StartServer(settings);
    const auto answerWithItems = [this](int count) {
        std::vector<SimValue> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(SimValue::Int(i));
        server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Array(rows)}));
    };

    answerWithItems(51);
    ZelServerCall call;
    TestCommand longer;
    EXPECT_FALSE(call.Execute(longer, nullptr, true));
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_EQ(longer.GetCallFailure(),
              L"the answer from 127.0.0.1:" + std::to_wstring(server_.Port()) +
                  L" to \"Get documents\" (command 172) holds a list of more than 50 items, more than "
                  L"HOST.MaxResponseItems allows");

    answerWithItems(50);
    TestCommand atTheBound;
    EXPECT_TRUE(call.Execute(atTheBound, nullptr, true));
    ASSERT_NE(atTheBound.GetResponse(), nullptr);
}

TEST_F(ServerCallTest, ConcurrentCallsUseTwoConnectionsAndOnlyThePermanentOneRemains)
{
    StartServer();
    // Each answer waits until both requests have come, so the two calls are in flight together
    // however late a busy machine runs the second thread. Calls that shared one connection would
    // come one after the other: the first answer then goes after the deadline, and the check of
    // the times below fails.
    std::mutex mutex;
    std::condition_variable bothCame;
    int came = 0;
    SimAnswer held = SimAnswer::Data({SimValue::Int(1)});
    held.hold = [&] {
        std::unique_lock lock(mutex);
        ++came;
        bothCame.notify_all();
        bothCame.wait_for(lock, 20s, [&] { return came >= 2; });
    };
    server_.SetAnswer(TestCommand::kCode, held);

    const ZelServerAccess::KelSSvrProxyConnect* used[2] = {};
    bool results[2] = {};
    auto run = [&](int i) {
        ZelServerCall call;
        used[i] = &call.GetConnection();
        TestCommand command;
        results[i] = call.Execute(command, nullptr, true);
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();

    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
    EXPECT_NE(used[0], used[1]);
    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].connection, requests[1].connection);
    EXPECT_LT(requests[0].start, requests[1].end);
    EXPECT_LT(requests[1].start, requests[0].end) << "both were handled at the same time";
    EXPECT_EQ(ZelServerAccess::ProxyPool::GetInstance().GetTemporaryCount(), 0u);
}

} // namespace
