// A server call through an installed waiter that runs its exchange on a thread of its own: the
// answer, a server error, a deadline and the files of an answer come out as they do on the calling
// thread, and errors are reported on the calling thread.

#include "session/ZelCallWaiter.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "session/ServerCallTestSupport.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"

namespace {

using namespace server_call_test;

// Runs each exchange on a new thread and waits for it; notes the threads that ran them.
class ThreadWaiter final : public ZelCallWaiter
{
public:
    void Wait(const std::function<void()>& exchange) override
    {
        std::thread worker([&] {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                threads_.insert(std::this_thread::get_id());
            }
            exchange();
        });
        worker.join();
        ++waits_;
    }

    int Waits() const { return waits_; }
    bool RanOn(std::thread::id thread) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return threads_.count(thread) != 0;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::thread::id> threads_;
    int waits_ = 0;
};

class CallWaiterTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        ZelCallWaiter::Install(&waiter_);
    }
    void TearDown() override
    {
        ZelCallWaiter::Install(nullptr);
        ServerCallTest::TearDown();
    }

    ThreadWaiter waiter_;
};

TEST_F(CallWaiterTest, AnAnswerAndAServerErrorComeBackThroughTheWaiter)
{
    StartServer();
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Int(41), SimValue::String(L"dos")}));
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_TRUE(call.Execute(command, nullptr, true));
        EXPECT_EQ(command.GetResultInt0(), 41);
    }
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Error(3, L"page locked"));
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, true));
        EXPECT_EQ(command.GetErrorCode(), 3);
    }
    EXPECT_EQ(waiter_.Waits(), 2);
    EXPECT_FALSE(waiter_.RanOn(std::this_thread::get_id())) << "the exchanges ran on the waiter's threads";
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_EQ(reporter_.Reports()[0].code, 3);
}

// The call's deadline is the exchange's, on the waiter's thread: the answer past it leaves none of
// its files, and the fault names the deadline.
TEST_F(CallWaiterTest, AnAnswerPastItsDeadlineLeavesNoFilesThroughTheWaiter)
{
    HostSettings settings;
    settings.moreHostLines = "CallTimeout=1\n";
    StartServer(settings);
    const std::filesystem::path folder = home_.Path() / "downloads";
    std::filesystem::create_directories(folder);
    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());
    SimAnswer answer = SimAnswer::Data({SimValue::File("DocumentFile", "first.pdf:1000", RandomBytes(1000, 1), L"first.pdf"),
                                        SimValue::File("DocumentFile", "second.pdf:1048576", RandomBytes(1024 * 1024, 2),
                                                       L"second.pdf")});
    answer.trickle = std::chrono::milliseconds(100);
    answer.trickleAfterBytes = 256 * 1024;
    server_.SetAnswer(TestCommand::kCode, answer);

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, &context, true));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_NE(reporter_.Reports()[0].faultText.find("within 1 s (HOST.CallTimeout)"), std::string::npos)
        << reporter_.Reports()[0].faultText;
}

} // namespace
