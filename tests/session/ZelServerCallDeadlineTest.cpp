// The total deadline of a server call and the prompt end of waiting calls, against a silent and a
// trickling simulated server.

#include "session/ZelServerCall.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "session/ServerCallTestSupport.h"
#include "session/SoapUserContext.h"
#include "session/detail/CallGuard.h"

namespace {

using namespace server_call_test;
using namespace std::chrono_literals;
using ZelServerAccess::detail::CallGuard;

struct StallRow
{
    const char* name;
    SimAnswer answer;
};

std::vector<StallRow> StallRows()
{
    SimAnswer silent = SimAnswer::Data({SimValue::Int(1)});
    silent.delay = 30s;
    SimAnswer trickling = SimAnswer::Data({SimValue::Int(1)});
    trickling.trickle = 150ms;
    return {{"Silent", silent}, {"Trickling", trickling}};
}

class ServerCallDeadlineTest : public ServerCallTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ServerCallDeadlineTest, TheCallEndsAtItsDeadlineWithAClearFault)
{
    HostSettings settings;
    settings.ioTimeout = 20;
    settings.moreHostLines = "CallTimeout=1\n";
    StartServer(settings);
    server_.SetAnswer(TestCommand::kCode, StallRows()[GetParam()].answer);

    const auto start = std::chrono::steady_clock::now();
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
        EXPECT_EQ(command.GetResponse(), nullptr);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 4s);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    const std::string expected =
        "no complete answer from 127.0.0.1:" + std::to_string(server_.Port()) + " within 1 s (HOST.CallTimeout)";
    EXPECT_NE(reporter_.Reports()[0].faultText.find(expected), std::string::npos) << reporter_.Reports()[0].faultText;

    // The next call gets a fresh connection and its answer.
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Int(2)}));
    ZelServerCall call;
    TestCommand command;
    EXPECT_TRUE(call.Execute(command, nullptr, true));
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerCallDeadlineTest, ::testing::Range<std::size_t>(0, StallRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(StallRows()[info.param].name);
                         });

TEST_F(ServerCallTest, AnAnswerPastItsDeadlineLeavesNoneOfItsFiles)
{
    HostSettings settings;
    settings.moreHostLines = "CallTimeout=1\n";
    StartServer(settings);
    const std::filesystem::path folder = home_.Path() / "downloads";
    std::filesystem::create_directories(folder);
    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());
    const std::string small = RandomBytes(1000, 1);
    const std::string large = RandomBytes(1024 * 1024, 2);
    SimAnswer answer = SimAnswer::Data({SimValue::File("DocumentFile", "first.pdf:1000", small, L"first.pdf"),
                                        SimValue::File("DocumentFile", "second.pdf:1048576", large, L"second.pdf")});
    // The first file and part of the second arrive at once, then the answer trickles.
    answer.trickle = 100ms;
    answer.trickleAfterBytes = 256 * 1024;
    server_.SetAnswer(TestCommand::kCode, answer);

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, &context, true));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ServerCallTest, WaitingCallsEndAtOnceWhenAbandonedAndLaterCallsKeepTheShutDownLimit)
{
    HostSettings settings;
    settings.ioTimeout = 60;
    settings.moreHostLines = "CallTimeout=0\n";
    StartServer(settings);
    SimAnswer silent = SimAnswer::Data({SimValue::Int(1)});
    silent.delay = 30s;
    server_.SetAnswer(TestCommand::kCode, silent);

    auto waiting = std::async(std::launch::async, [] {
        ZelServerCall call;
        TestCommand command;
        return call.Execute(command, nullptr, true);
    });
    ASSERT_EQ(waiting.wait_for(500ms), std::future_status::timeout) << "the call waits for its answer";
    const auto start = std::chrono::steady_clock::now();
    CallGuard::AbandonWaitingCalls();
    ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_NE(reporter_.Reports()[0].faultText.find("was ended by the shut-down"), std::string::npos)
        << reporter_.Reports()[0].faultText;

    // Calls made afterwards run, but no longer than the shut-down's limit.
    CallGuard::LimitCallTime(1);
    const auto limited = std::chrono::steady_clock::now();
    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    const auto took = std::chrono::steady_clock::now() - limited;
    EXPECT_GE(took, 900ms) << "the later call was sent and waited";
    EXPECT_LT(took, 3s);
}

} // namespace
