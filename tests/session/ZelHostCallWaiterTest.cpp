// The waiter of the server calls a person waits on: on the main thread of an interactive host a call
// runs its exchange on a thread of its own under a busy scope (the waiting bar, or the operation's
// own; the toolkit's hooks), and what it raises reaches the caller; anywhere else it runs as it is.

#include "session/ZelHostCallWaiter.h"

#include "host/journal/Journal.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/BusyScope.h"
#include "host/progress/TaskProgressBar.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelServerCall.h"
#include "session/ZelWaitedWork.h"
#include "WaitUntil.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace server_call_test;
using Lines = std::vector<std::string>;

const Lines kWaitingBar{"task open \"Zel\" tasks 1", "task status \"Waiting for the server...\"", "task close"};

class HostCallWaiterTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        host_->GetMainLoop().SetInteractive(true);
        ZelCallWaiter::Install(&waiter_);
        host_.GetJournal().Clear();
    }
    void TearDown() override
    {
        ZelCallWaiter::Install(nullptr);
        hs::BusyScope::SetToolkitHooks({});
        ServerCallTest::TearDown();
    }

    // The bar's lines; the line of its window is left out: the window shows only once the wait has
    // lasted a while, which a loaded machine may or may not reach within the server's delay.
    Lines Progress()
    {
        Lines lines = host_.GetJournal().Texts("progress");
        std::erase_if(lines, [](const std::string& line) { return line.rfind("task window ", 0) == 0; });
        return lines;
    }

    hs::TestHost host_;
    ZelHostCallWaiter waiter_;
};

// A call the server holds: the main thread waits under the waiting bar, ticking the toolkit's hooks
// (begun once, ended once); the answer is the caller's as ever. The server holds the answer until
// the toolkit has ticked twice, however late a busy machine gets there.
TEST_F(HostCallWaiterTest, AHeldCallWaitsUnderTheWaitingBarAndTicksTheToolkit)
{
    int begun = 0, ended = 0;
    std::atomic<int> ticks{0};
    hs::BusyScope::SetToolkitHooks({[&] { ++begun; }, [&] { ++ticks; }, [&] { ++ended; }});
    StartServer();
    SimAnswer answer = SimAnswer::Data({SimValue::Int(7)});
    answer.hold = [&] { WaitUntil([&] { return ticks >= 2; }, kEventDeadline); };
    server_.SetAnswer(TestCommand::kCode, answer);
    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_TRUE(call.Execute(command, nullptr, true));
        EXPECT_EQ(command.GetResultInt0(), 7);
    }
    EXPECT_EQ(Progress(), kWaitingBar);
    EXPECT_EQ(begun, 1);
    EXPECT_GE(ticks.load(), 2) << "ticks every " << ZelHostCallWaiter::kTick.count() << " ms while the server holds the answer";
    EXPECT_EQ(ended, 1);
}

// An operation that shows its own bar keeps it: no second bar opens for its calls.
TEST_F(HostCallWaiterTest, AnOperationsOwnBarStandsForItsCalls)
{
    StartServer();
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data({SimValue::Int(1)}));
    {
        const hs::TaskProgressBar bar(hs::PMString("Retirar"), 4);
        ZelServerCall call;
        TestCommand command;
        EXPECT_TRUE(call.Execute(command, nullptr, true));
    }
    EXPECT_EQ(Progress(), (Lines{"task open \"Retirar\" tasks 4", "task close"}));
}

// Work with a held call in it: the call waits in the work's scope (one waiting bar, the toolkit's
// hooks begun once), the work's own steps are served after the call (Serve ticks once the serving
// interval has passed, however long the machine takes to get there), and the hooks end, and the bar
// closes, only with the work.
TEST_F(HostCallWaiterTest, WorkAndItsCallsWaitAsOneAndServeTicksBetweenTheWorksSteps)
{
    int begun = 0, ticks = 0, ended = 0;
    hs::BusyScope::SetToolkitHooks({[&] { ++begun; }, [&] { ++ticks; }, [&] { ++ended; }});
    StartServer();
    SimAnswer answer = SimAnswer::Data({SimValue::Int(7)});
    // Long enough for the busy state to show (the toolkit's hooks begin then).
    answer.delay = hs::BaseProgressBar::kShowDelay + hs::BusyScope::kQuiet;
    server_.SetAnswer(TestCommand::kCode, answer);
    {
        ZelWaitedWork work;
        {
            ZelServerCall call;
            TestCommand command;
            EXPECT_TRUE(call.Execute(command, nullptr, true));
            EXPECT_EQ(command.GetResultInt0(), 7);
        }
        // The work's own steps, until one is served.
        const int afterCall = ticks;
        while (ticks == afterCall)
            work.Serve();
        EXPECT_EQ(begun, 1);
        EXPECT_EQ(ended, 0) << "input stays blocked while the work goes on";
        EXPECT_EQ(Progress(), (Lines{kWaitingBar[0], kWaitingBar[1]})) << "the bar stays open with the work";
    }
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Progress(), kWaitingBar) << "one bar for the work and its call";
}

// Only the interactive host's main thread takes work on (and nested work is part of the outer
// work); anywhere else Serve does nothing and the calls wait as ever.
TEST_F(HostCallWaiterTest, OnlyTheInteractiveMainThreadTakesWorkOn)
{
    EXPECT_TRUE(waiter_.BeginWork());
    EXPECT_TRUE(waiter_.BeginWork()) << "nested";
    waiter_.EndWork();
    waiter_.EndWork();
    bool elsewhere = true;
    std::async(std::launch::async, [&] { elsewhere = waiter_.BeginWork(); }).get();
    EXPECT_FALSE(elsewhere) << "another thread";
    host_->GetMainLoop().SetInteractive(false);
    EXPECT_FALSE(waiter_.BeginWork()) << "a headless host";
}

// What the exchange raises reaches the caller; another thread, and a headless host's main thread,
// run the exchange themselves, without a bar.
TEST_F(HostCallWaiterTest, FailuresReachTheCallerAndOnlyTheInteractiveMainThreadWaits)
{
    std::thread::id ranOn;
    EXPECT_THROW(waiter_.Wait([&] {
        ranOn = std::this_thread::get_id();
        throw std::runtime_error("lost");
    }),
                 std::runtime_error);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    std::thread::id caller;
    std::async(std::launch::async, [&] {
        caller = std::this_thread::get_id();
        waiter_.Wait([&] { ranOn = std::this_thread::get_id(); });
    }).get();
    EXPECT_EQ(ranOn, caller);

    host_->GetMainLoop().SetInteractive(false);
    waiter_.Wait([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(Progress().empty()) << "work shorter than the quiet time shows no bar";
}

} // namespace
