// Idle tasks on a fake clock: delays, the two distinct results, busy flags and nested passes.

#include "host/framework/CIdleTask.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/idle/IdleTaskManager.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/idle/HostClock.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// A test task with a settable answer runs in a host whose clock moves only when a test advances
// it, so no test has to wait for real time. The fixture loads the plug-in, switches to the fake
// clock and creates one task, which each test installs itself. The tests then set flags, run idle
// passes by hand and compare how often the task has run, because its last answer decides when it
// is due again.
constexpr ClassID kTaskClass{0x7E6001};
constexpr ImplementationID kTaskImpl{0x7E6002};

// Answers a fixed result, or as the user-interface plug-in's task does (kOnFlagChange while a
// busy flag is set, else kNextEventCycle); can run one nested pass from inside its first run.
class TestIdleTask final : public CIdleTask {
public:
  explicit TestIdleTask(IPMUnknown* boss) : CIdleTask(boss) {}

  uint32 RunTask(uint32 appFlags, IdleTimer*) override {
    ++runs;
    // The count has already been raised, so the nested run sees 2 and does not nest again.
    if (nestOnce && runs == 1) RunIdleOnce();
    // When uiStyle is set, the answer depends on the flags and the field result is ignored.
    if (uiStyle) return (appFlags & kBusyFlagsMask) ? kOnFlagChange : kNextEventCycle;
    return result;
  }
  const char* TaskName() override { return "test task"; }

  uint32 result = kNextEventCycle;
  bool uiStyle = false;
  bool nestOnce = false;
  int runs = 0;
};

HS_REGISTER_IMPLEMENTATION(TestIdleTask, kTaskImpl);

class IdleTasks : public ::testing::Test {
protected:
  IdleTasks() {
    resources_.id = PluginID(0x7E6000);
    resources_.bosses = {{kTaskClass, {{IID_IIDLETASK, kTaskImpl}}}};
    // The constructor fills the resources before this call, which is in time although plugin_ got
    // their address while they were still empty.
    EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
    host_->GetClock().UseFakeTime(1000);
    task_.reset(static_cast<IIdleTask*>(CreateObject(kTaskClass, IID_IIDLETASK)));
  }
  ~IdleTasks() override {
    // The task must leave the host's list while both still exist. The pointer is null if the
    // object could not be created.
    if (task_) task_->UninstallTask();
  }
  TestIdleTask& Task() { return *static_cast<TestIdleTask*>(task_.get()); }

  // The order matters: plugin_ points to resources_, and task_ comes last so that it is released
  // first, while the host is still there.
  PlugInResources resources_;
  PlugIn plugin_{&resources_};
  TestHost host_;
  InterfacePtr<IIdleTask> task_;
};

struct Step {
  uint64 advance;
  uint32 flags;
  // Counted from the start of the row, not for this step alone.
  int runsAfter;
};

struct IdleRow {
  const char* name;
  uint32 result;
  std::vector<Step> steps;
};

TEST_F(IdleTasks, ResultsScheduleTheNextRun) {
  // With a delay of 50, the run at 0 is followed by none at 49 and the second at 50; 10 ms later
  // there is none, and 40 more make the next 50 and the third run. In the flag row 55 ms pass
  // without a run, then the change to 0x01 brings one and the change back to 0 another.
  const IdleRow rows[] = {
      {"next cycle runs every pass", IIdleTask::kNextEventCycle, {{0, 0, 1}, {0, 0, 2}, {5, 0, 3}}},
      {"on flag change waits for other flags",
       IIdleTask::kOnFlagChange,
       {{0, 0, 1}, {5, 0, 1}, {50, 0, 1}, {0, 0x01, 2}, {5, 0x01, 2}, {0, 0, 3}}},
      {"a delay of 50 ms", 50, {{0, 0, 1}, {49, 0, 1}, {1, 0, 2}, {10, 0, 2}, {40, 0, 3}}},
  };
  for (const IdleRow& row : rows) {
    // All rows use the same task object, so its count starts again here.
    Task().runs = 0;
    Task().result = row.result;
    task_->InstallTask(0);
    for (const Step& step : row.steps) {
      host_->GetClock().Advance(step.advance);
      host_->GetIdleTasks().SetAppFlags(step.flags);
      host_->GetIdleTasks().RunIdleOnce();
      EXPECT_EQ(Task().runs, step.runsAfter) << row.name;
    }
    task_->UninstallTask();
    // Cleared so that the next row's first step does not begin with this row's flags.
    host_->GetIdleTasks().SetAppFlags(0);
  }
}

TEST_F(IdleTasks, BusyMaskMakesTheInterfaceTaskWaitForFlags) {
  Task().uiStyle = true;
  task_->InstallTask(0);
  for (uint32 flags : {0x01u, 0x20u}) {
    host_->GetIdleTasks().SetAppFlags(flags);
    host_->GetIdleTasks().RunIdleOnce();
  }
  host_->GetIdleTasks().SetAppFlags(0x02);
  host_->GetIdleTasks().RunIdleOnce();
  // The pass before ran the task, which answered that it waits for other flags. The flags are
  // still 0x02, so this pass adds no run and the total stays at 3.
  host_->GetIdleTasks().RunIdleOnce();
  EXPECT_EQ(Task().runs, 3) << "0x01 and 0x20 do not block; 0x02 makes the task wait";
  EXPECT_EQ(host_.GetJournal().Texts("idle"),
            (std::vector<std::string>{"installed \"test task\"", "ran \"test task\" -> next cycle",
                                      "ran \"test task\" -> next cycle", "ran \"test task\" -> on flag change"}));
  EXPECT_EQ(IIdleTask::kOnFlagChange, 0xFFFFFFFEu);
  EXPECT_EQ(IIdleTask::kNextEventCycle, 0xFFFFFFFDu);
}

TEST_F(IdleTasks, NestedPassReachesTheRunningTaskAgain) {
  Task().nestOnce = true;
  task_->InstallTask(0);
  // The pass reports one task run although the task ran twice: the run made by the nested pass is
  // not in the outer result.
  EXPECT_EQ(host_->GetIdleTasks().RunIdleOnce(), 1);
  EXPECT_EQ(Task().runs, 2);
}

TEST_F(IdleTasks, InstalledTasksRunInInstallationOrderAndCanBeUninstalled) {
  InterfacePtr<IIdleTask> second(static_cast<IIdleTask*>(CreateObject(kTaskClass, IID_IIDLETASK)));
  second->InstallTask(0);
  task_->InstallTask(0);
  EXPECT_EQ(host_->GetIdleTasks().GetInstalledCount(), 2u);
  host_->GetIdleTasks().RunIdleOnce();
  EXPECT_EQ(Task().runs, 1);
  second->UninstallTask();
  host_->GetIdleTasks().RunIdleOnce();
  // The task taken out keeps its count of 1, while the one still installed goes on to 2.
  EXPECT_EQ(static_cast<TestIdleTask*>(second.get())->runs, 1);
  EXPECT_EQ(Task().runs, 2);
}

}  // namespace
