// A failed server command becomes the exception of the engine workers, never with code 0.

#include "commonZi/ContentManager/ThrowFailedCommand.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelServerCall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace throw_failed_command_test {
namespace {

// One case: what the simulated server answers, whether it is stopped before the call, and the code
// and text the exception must carry.
struct FailureRow {
    const char* name;
    std::function<SimAnswer()> answer;
    bool stopServer;
    int code;
    std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the row.
void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class ThrowFailedCommandTest : public server_call_test::ServerCallTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(ThrowFailedCommandTest, CarriesTheServerCodeOrTheEngineCode)
{
    StartServer();
    server_.SetAnswer(server_call_test::TestCommand::kCode, GetParam().answer());
    // With the server started and then stopped, the call meets a refused connection, so the answer
    // set above is never delivered.
    if (GetParam().stopServer)
        server_.Stop();
    ZelServerCall call;
    server_call_test::TestCommand command;
    // Execute reports failure by its result and leaves the details in the command, which is all
    // ThrowFailedCommand gets.
    ASSERT_FALSE(call.Execute(command, nullptr, false));
    try {
        ThrowFailedCommand(command);
        ADD_FAILURE() << "nothing thrown";
    } catch (const VySoapException& caught) {
        EXPECT_EQ(caught.GetCode(), GetParam().code);
        EXPECT_EQ(caught.GetMessage(), GetParam().text);
        // GoogleTest builds the test's class name from this text, so finding it shows that the
        // exception names the calling function, not the helper.
        EXPECT_NE(std::strstr(caught.GetThrowFunction(), "CarriesTheServerCodeOrTheEngineCode"), nullptr)
            << caught.GetThrowFunction();
    }
}

// Only the error list brings a server code, 12; the fault and the refused connection have none and
// must give ERR_ENGINE.
INSTANTIATE_TEST_SUITE_P(
    Failures, ThrowFailedCommandTest,
    ::testing::Values(FailureRow{"ErrorList", [] { return SimAnswer::Error(12, L"Refused"); }, false, 12, "Refused"},
                      FailureRow{"Fault",
                                 [] { return SimAnswer::Fault(SimFault::Side::Receiver, "", "broken", ""); }, false,
                                 ERR_ENGINE, "broken"},
                      FailureRow{"NoAnswer", [] { return SimAnswer::Data({}); }, true, ERR_ENGINE,
                                 "Connection refused: connect failed in tcp_connect()"}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace throw_failed_command_test
