// The interactive main loop waits on events: it sleeps while nothing happens, wakes for its wait
// sources, the toolkit's descriptors, the nudge, WakeAt times and due idle tasks, and a stop signal
// ends host and toolkit modal loops wherever it is seen.

#include "../panels/PanelTestPlugIn.h"

#include "host/dialogs/DialogManager.h"
#include "host/framework/CIdleTask.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runner/MainLoop.h"
#include "host/idle/HostClock.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace hs;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr ClassID kCountingTaskClass{0x7E6201};
constexpr ImplementationID kCountingTaskImpl{0x7E6202};

// Counts its runs and answers `result` (the next event cycle unless told otherwise); `onRun`, when
// set, runs inside each run.
class CountingTask final : public CIdleTask {
public:
  explicit CountingTask(IPMUnknown* boss) : CIdleTask(boss) {}
  uint32 RunTask(uint32, IdleTimer*) override {
    ++runs;
    if (onRun) onRun();
    return result;
  }
  const char* TaskName() override { return "counting task"; }

  int runs = 0;
  uint32 result = kNextEventCycle;
  std::function<void()> onRun;
};

HS_REGISTER_IMPLEMENTATION(CountingTask, kCountingTaskImpl);

// A pipe whose ends close with it.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Put() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
  void Drain() {
    char buffer[16];
    while (read(fds[0], buffer, sizeof buffer) > 0) {
    }
  }
  int fds[2] = {-1, -1};
};

class EventLoop : public ::testing::Test {
protected:
  EventLoop() {
    resources_.id = PluginID(0x7E6200);
    resources_.bosses = {{kCountingTaskClass, {{IID_IIDLETASK, kCountingTaskImpl}}}};
    EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
    Loop().SetInteractive(true);
    Loop().SetWakeDescriptor(stop_.fds[0]);
    task_.reset(static_cast<IIdleTask*>(CreateObject(kCountingTaskClass, IID_IIDLETASK)));
    task_->InstallTask(0);
  }
  ~EventLoop() override { task_->UninstallTask(); }

  MainLoop& Loop() { return host_->GetMainLoop(); }
  // A heartbeat and a run limit later than the event deadline: a wait that only the heartbeat
  // would end lasts until the run limit, so a run that returns before the deadline had its waits
  // ended by what the test checks, however busy the machine.
  void WithoutHeartbeat() {
    Loop().SetHeartbeatMilliseconds(static_cast<uint32>(std::chrono::milliseconds(2 * kEventDeadline).count()));
    Loop().SetRunLimit(static_cast<uint32>(std::chrono::milliseconds(kEventDeadline + 10s).count()));
  }
  // Runs the loop; whether it returned before the event deadline.
  bool RunsBeforeTheDeadline(int* exitCode = nullptr) {
    return ReturnsBeforeTheEventDeadline([&] {
      const int code = Loop().Run();
      if (exitCode) *exitCode = code;
    });
  }
  CountingTask& Task() { return *static_cast<CountingTask*>(task_.get()); }
  std::size_t Count(const std::string& kind, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& text : host_.GetJournal().Texts(kind)) n += text.find(part) != std::string::npos;
    return n;
  }

  PlugInResources resources_;
  PlugIn plugin_{&resources_};
  // Loaded by the test that needs its dialog; outlives the host, as in-process plug-ins must.
  paneltest::PanelTestPlugIn panels_;
  TestHost host_;
  InterfacePtr<IIdleTask> task_;
  Pipe stop_;
};

TEST_F(EventLoop, WithNothingToDoTheLoopSleepsAndJournalsTheTaskOnce) {
  Loop().SetRunLimit(400);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(Loop().Run(), 0);
  EXPECT_GE(Clock::now() - start, 400ms);
  // The first pass, and at most the last one at the run limit: no pass every few milliseconds.
  EXPECT_GE(Task().runs, 1);
  EXPECT_LE(Task().runs, 2);
  EXPECT_EQ(Count("idle", "ran \"counting task\""), 1u) << "a repeated result is not journaled on the loop's passes";
}

TEST_F(EventLoop, WaitSourceWakesTheLoopAndADispatchFollowsUntilItIsRemoved) {
  Pipe source;
  int callbacks = 0;
  int runsAtCallback = 0;
  Loop().AddWaitSource(source.fds[0], [&] {
    source.Drain();
    ++callbacks;
    runsAtCallback = Task().runs;
    if (callbacks == 1) {
      // Removed from inside its own callback: a later byte wakes nothing.
      Loop().RemoveWaitSource(source.fds[0]);
      source.Put();
      Loop().WakeAt(host_->GetClock().NowMilliseconds() + 50);
    }
  });
  EXPECT_TRUE(Loop().HasWaitSource(source.fds[0]));
  // Another thread writes once the loop sleeps.
  Task().onRun = [&] {
    if (Task().runs == 1) std::thread([&source] { source.Put(); }).detach();
    if (Task().runs == 3) Loop().Stop(7);
  };
  WithoutHeartbeat();
  int exitCode = -1;
  EXPECT_TRUE(RunsBeforeTheDeadline(&exitCode)) << "the source and the wake time end the waits, not the heartbeat";
  EXPECT_EQ(exitCode, 7);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(runsAtCallback, 1);
  EXPECT_FALSE(Loop().HasWaitSource(source.fds[0]));
  EXPECT_EQ(Task().runs, 3);
}

// Input a library has already read (Xlib's queue) leaves the descriptor quiet: the source's
// pending question makes the wait not sleep.
TEST_F(EventLoop, PendingInputOfAWaitSourceIsHandledWithoutTheDescriptor) {
  Pipe source;  // never written
  int queued = 2;
  int handled = 0;
  Loop().AddWaitSource(
      source.fds[0],
      [&] {
        --queued;
        ++handled;
        if (queued == 0) Loop().Stop(0);
      },
      [&] { return queued > 0; });
  WithoutHeartbeat();
  EXPECT_TRUE(RunsBeforeTheDeadline()) << "a wait slept with input pending";
  EXPECT_EQ(handled, 2);
  Loop().RemoveWaitSource(source.fds[0]);
}

TEST_F(EventLoop, WakeAtAndATaskDelayEndTheWaitOnTime) {
  struct Row {
    const char* name;
    bool useWakeAt;
  };
  for (const Row& row : {Row{"WakeAt", true}, Row{"task delay", false}}) {
    Task().runs = 0;
    Clock::time_point secondRun{};
    const Clock::time_point start = Clock::now();
    Task().result = row.useWakeAt ? IIdleTask::kNextEventCycle : 150;
    Task().onRun = [&] {
      if (Task().runs == 1 && row.useWakeAt) Loop().WakeAt(host_->GetClock().NowMilliseconds() + 150);
      if (Task().runs == 2) {
        secondRun = Clock::now();
        Loop().Stop(0);
      }
    };
    task_->InstallTask(0);
    WithoutHeartbeat();
    EXPECT_TRUE(RunsBeforeTheDeadline()) << row.name << ": the wake time ended the wait";
    EXPECT_EQ(Task().runs, 2) << row.name;
    // The host's clock counts whole milliseconds: a wake-up asked for 150 ms after its reading comes
    // up to one millisecond less than 150 ms after a finer clock's reading.
    EXPECT_GE(secondRun - start, 149ms) << row.name;
  }
}

TEST_F(EventLoop, NudgeFromAnotherThreadEndsTheWaitAtOnce) {
  Task().onRun = [&] {
    if (Task().runs == 1) std::thread([] { WakeMainLoop(); }).detach();
    if (Task().runs == 2) Loop().Stop(0);
  };
  WithoutHeartbeat();
  EXPECT_TRUE(RunsBeforeTheDeadline()) << "the nudge ended the wait";
  EXPECT_EQ(Task().runs, 2);
}

// The toolkit's descriptors are dispatched when readable; a wake of the toolkit's alone (its
// timers, its repaints) runs no dispatch of the host's: the idle tasks keep their own pace.
TEST_F(EventLoop, ToolkitDescriptorsAreDispatchedWhenReadableAndTheirWakesAreTheToolkitsAlone) {
  Pipe toolkit;
  std::vector<int> dispatched;
  ToolkitEvents events;
  events.descriptors = [&] { return std::vector<int>{toolkit.fds[0]}; };
  events.dispatch = [&](int fd) {
    toolkit.Drain();
    dispatched.push_back(fd);
    if (dispatched.size() < 3) {
      std::thread([&toolkit] { toolkit.Put(); }).detach();
    } else {
      Loop().Stop(0);
    }
  };
  SetToolkitEvents(events);
  Task().onRun = [&] {
    if (Task().runs == 1) std::thread([&toolkit] { toolkit.Put(); }).detach();
  };
  WithoutHeartbeat();
  EXPECT_TRUE(RunsBeforeTheDeadline()) << "the toolkit's descriptor ended the waits";
  EXPECT_EQ(dispatched, (std::vector<int>{toolkit.fds[0], toolkit.fds[0], toolkit.fds[0]}));
  EXPECT_EQ(Task().runs, 1) << "the toolkit's wakes ran the idle task";
  SetToolkitEvents({});
}

// A toolkit event runs a modal loop of the toolkit's own: the toolkit's timer runs nested passes,
// and the host's wait sources are served there too.
TEST_F(EventLoop, WaitSourcesAreServedUnderAToolkitModalLoop) {
  Pipe toolkit;
  Pipe source;
  int served = 0;
  bool servedInside = false;
  Loop().AddWaitSource(source.fds[0], [&] {
    source.Drain();
    ++served;
  });
  ToolkitEvents events;
  events.descriptors = [&] { return std::vector<int>{toolkit.fds[0]}; };
  events.dispatch = [&](int) {
    toolkit.Drain();
    source.Put();
    // The toolkit's modal loop: its timer fires once the call has lasted longer than a tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
    EXPECT_TRUE(Loop().DispatchFromToolkit());
    servedInside = served == 1;
    Loop().Stop(0);
  };
  SetToolkitEvents(events);
  Loop().SetTickMilliseconds(5);
  toolkit.Put();
  Loop().SetRunLimit(20000);
  Loop().Run();
  EXPECT_TRUE(servedInside);
  EXPECT_EQ(Count("loop", "nested pass (inside the pump)"), 1u);
  SetToolkitEvents({});
}

// A toolkit event opens a host dialog; the stop signal comes while the dialog's loop waits: the
// dialog ends with cancel, the toolkit is told to end its modal loops, and Run returns.
TEST_F(EventLoop, StopSignalEndsAHostModalDialogWithCancel) {
  unsetenv("DISPLAY");
  ASSERT_TRUE(host_.LoadPlugIn(panels_.Get()));
  host_->GetUI().GetDialogs().SetModalRunner(std::make_unique<InteractiveModalRunner>());
  Pipe toolkit;
  int cancels = 0;
  int32 result = -2;
  ToolkitEvents events;
  events.descriptors = [&] { return std::vector<int>{toolkit.fds[0]}; };
  events.dispatch = [&](int) {
    toolkit.Drain();
    stop_.Put();  // SIGTERM arrives as the dialog opens
    result = host_->GetUI().GetDialogs().RunModal("Toy Dialog");
  };
  events.cancelModal = [&] { ++cancels; };
  SetToolkitEvents(events);
  toolkit.Put();
  WithoutHeartbeat();
  int exitCode = -1;
  EXPECT_TRUE(RunsBeforeTheDeadline(&exitCode)) << "the stop signal ended the dialog and the loop";
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(Loop().StopSignalled());
  EXPECT_TRUE(HostStopSignalled());
  EXPECT_TRUE(host_.GetJournal().Contains("dialog", "\"Toy Dialog\" modal loop"));
  EXPECT_TRUE(host_.GetJournal().Contains("dialog", "\"Toy Dialog\" cancel"));
  EXPECT_EQ(Count("loop", "stop signal"), 1u);
  // A dialog opened after the stop does not wait.
  EXPECT_EQ(host_->GetUI().GetDialogs().RunModal("Toy Dialog"), 0);
  SetToolkitEvents({});
}

}  // namespace
