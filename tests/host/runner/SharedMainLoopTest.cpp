// The main loop shared with a widget toolkit that only offers a time-slicing pump: the pump gets
// the rest of the tick, the toolkit's timer runs nested passes only while the toolkit holds the
// thread in a nested loop, and a stop signal seen in a nested loop stops the loop at once.

#include "host/framework/CIdleTask.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using namespace hs;

constexpr ClassID kLoopTaskClass{0x7E6101};
constexpr ImplementationID kLoopTaskImpl{0x7E6102};

// Journals each run ("test: idle N"); while `nested` is set, its first run holds the thread in a
// nested loop of its own that calls the toolkit timer `nested` times. Re-entered from a nested
// pass, it journals "test: idle busy" and returns at once (the busy guard).
class LoopTask final : public CIdleTask {
public:
  explicit LoopTask(IPMUnknown* boss) : CIdleTask(boss) {}

  uint32 RunTask(uint32, IdleTimer*) override {
    if (running_) {
      Journal::Write("test", "idle busy");
      return kNextEventCycle;
    }
    running_ = true;
    ++runs;
    Journal::Write("test", "idle " + std::to_string(runs));
    if (runs == 1) {
      // Each tick of the toolkit's timer finds something to do: a nudge from another thread.
      for (int i = 0; i < nested; ++i) {
        if (nudge) WakeMainLoop();
        DispatchFromToolkit();
      }
    }
    running_ = false;
    return kNextEventCycle;
  }
  const char* TaskName() override { return "loop task"; }

  int nested = 0;
  bool nudge = true;
  int runs = 0;

private:
  bool running_ = false;
};

HS_REGISTER_IMPLEMENTATION(LoopTask, kLoopTaskImpl);

class SharedMainLoop : public ::testing::Test {
protected:
  SharedMainLoop() {
    resources_.id = PluginID(0x7E6100);
    resources_.bosses = {{kLoopTaskClass, {{IID_IIDLETASK, kLoopTaskImpl}}}};
    EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
    Loop().SetTickMilliseconds(5);
    Loop().SetInteractive(true);
    task_.reset(static_cast<IIdleTask*>(CreateObject(kLoopTaskClass, IID_IIDLETASK)));
    task_->InstallTask(0);
  }
  ~SharedMainLoop() override { task_->UninstallTask(); }

  MainLoop& Loop() { return host_->GetMainLoop(); }
  LoopTask& Task() { return *static_cast<LoopTask*>(task_.get()); }
  std::size_t Count(const std::string& kind, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& text : host_.GetJournal().Texts(kind)) n += text.find(part) != std::string::npos;
    return n;
  }

  PlugInResources resources_;
  PlugIn plugin_{&resources_};
  TestHost host_;
  InterfacePtr<IIdleTask> task_;
};

TEST_F(SharedMainLoop, PumpGetsTheRestOfTheTickAndTheTopLevelTimerDoesNothing) {
  // A long tick: a timer is only a nested pass once the pump has held the thread past the tick, so
  // a busy machine that delays the pump's callback by a few milliseconds must not make it one.
  Loop().SetTickMilliseconds(1000);
  int pumps = 0;
  uint32 largestLeft = 0;
  int dispatchesAtPump = 0;
  SetPlatformPump([&](uint32 left) {
    ++pumps;
    largestLeft = std::max(largestLeft, left);
    // The toolkit's timer at the top level: no nested pass.
    DispatchFromToolkit();
    dispatchesAtPump = Task().runs;
    if (pumps == 10) Loop().Stop(0);
  });
  EXPECT_EQ(Loop().Run(), 0);
  EXPECT_EQ(pumps, 10);
  EXPECT_LE(largestLeft, 1000u);
  EXPECT_GT(largestLeft, 0u);
  // Exactly one dispatch per tick.
  EXPECT_EQ(Task().runs, 10);
  EXPECT_EQ(dispatchesAtPump, 10);
  EXPECT_EQ(Count("loop", "nested pass"), 0u);
}

TEST_F(SharedMainLoop, HeadlessOrWithoutPumpTheTickIsAWait) {
  int pumps = 0;
  SetPlatformPump([&](uint32) { ++pumps; });
  Loop().SetInteractive(false);
  Loop().SetRunLimit(30);
  EXPECT_EQ(Loop().Run(), 0);
  EXPECT_EQ(pumps, 0);
  EXPECT_GE(Task().runs, 2);
}

TEST_F(SharedMainLoop, NestedLoopInsideADispatchRunsNestedPassesWithTheBusyGuard) {
  Task().nested = 2;
  SetPlatformPump([&](uint32) {
    if (Task().runs >= 3) Loop().Stop(0);
  });
  Loop().Run();
  EXPECT_EQ(Count("loop", "nested pass (inside a dispatch)"), 2u);
  EXPECT_EQ(Count("test", "idle busy"), 2u);
}

// A modal loop that waits with nothing to do: the timer's ticks run no pass and journal nothing,
// until the idle heartbeat comes.
TEST_F(SharedMainLoop, TicksOfAWaitingNestedLoopRunNoPassUntilSomethingIsDue) {
  Task().nested = 50;
  Task().nudge = false;
  SetPlatformPump([&](uint32) {
    if (Task().runs >= 2) Loop().Stop(0);
  });
  Loop().Run();
  EXPECT_EQ(Count("loop", "nested pass"), 0u);
  EXPECT_EQ(Count("test", "idle busy"), 0u);
}

TEST_F(SharedMainLoop, LongPumpCallRunsNestedPassesAndAThrowingPumpIsJournaled) {
  int pumps = 0;
  SetPlatformPump([&](uint32) {
    ++pumps;
    if (pumps == 1) {
      // A modal loop opened from a toolkit event: the pump holds the thread for several ticks.
      for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        WakeMainLoop();
        DispatchFromToolkit();
      }
      return;
    }
    if (pumps == 2) throw std::runtime_error("pump broke");
    Loop().Stop(0);
  });
  Loop().Run();
  EXPECT_EQ(Count("loop", "nested pass (inside the pump)"), 3u);
  EXPECT_EQ(Task().runs, 1 + 3 + 2);
  EXPECT_EQ(Count("exception", "platform pump: pump broke"), 1u);
}

TEST_F(SharedMainLoop, StopSignalDuringANestedLoopStopsTheLoopAndEndsTheToolkitsModalLoops) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  Loop().SetWakeDescriptor(fds[0]);
  int cancels = 0;
  ToolkitEvents events;
  events.cancelModal = [&] { ++cancels; };
  SetToolkitEvents(events);
  bool loopEnded = false;
  SetPlatformPump([&](uint32) {
    if (Task().runs != 1) return;
    // The signal arrives while the toolkit's modal loop runs nested passes: the first one sees it,
    // stops the loop and asks the toolkit to end its modal loops.
    ASSERT_EQ(write(fds[1], "s", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
    WakeMainLoop();
    DispatchFromToolkit();
    EXPECT_FALSE(Loop().IsRunning());
    EXPECT_EQ(cancels, 1);
    loopEnded = true;
  });
  Loop().Run();
  EXPECT_TRUE(loopEnded);
  EXPECT_EQ(Task().runs, 2);
  const auto lines = host_.GetJournal().Lines("loop");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "loop: nested pass (inside the pump)");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "loop: stop signal"), 1);
  SetToolkitEvents({});
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
