#pragma once
// The host's installed idle tasks.

#include "host/base/HostTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace hs {

class Boss;
class HostClock;
class IIdleTask;

// Runs the installed idle tasks in installation order. A pass runs every task that is due: one
// whose delay has passed, one that asked for the next cycle, one waiting for a flag change when
// the application flags differ from those it last saw. A task may run a nested pass from inside
// its RunTask (a modal loop does); the nested pass may call the same task again. Installed tasks
// are held (a reference on their boss) until uninstalled.
//
// A task that asked for a delay (or was installed with one) is timed: NextTimedDueAt tells a
// waiting loop when to wake for it. A task that asked for the next event cycle is due on every
// pass, and the loop runs passes when events come (or at its idle heartbeat), not for the task.
class IdleTaskManager {
public:
  // The running host's idle tasks, or null while no host runs; the host sets it for its lifetime.
  static IdleTaskManager* Running();
  static void SetRunning(IdleTaskManager* running);

  explicit IdleTaskManager(const HostClock& clock) : clock_(clock) {}
  ~IdleTaskManager();

  void Install(IIdleTask* task, uint32 millisecondsBeforeFirstRun);
  void Uninstall(IIdleTask* task);
  bool IsInstalled(const IIdleTask* task) const;
  std::size_t GetInstalledCount() const { return tasks_.size(); }

  // One pass; returns how many tasks ran. Every run is journaled ("ran \"NAME\" -> RESULT"), except
  // on a quiet pass (the main loop's), which journals a run only when it is the task's first, when
  // the task ran because a delay it asked for ended, or when its result differs from the previous one.
  int RunIdleOnce(bool quiet = false);
  // The earliest time (host clock) at which a timed task becomes due; nullopt without one. A task
  // that is running (a nested loop inside it waits) is not due until it returns.
  std::optional<uint64> NextTimedDueAt() const;

  // The application flags handed to the tasks (0 on a headless host).
  void SetAppFlags(uint32 flags) { appFlags_ = flags; }
  uint32 GetAppFlags() const { return appFlags_; }

  // Drops the tasks of a dying boss without releasing it.
  void ForgetBoss(const Boss* boss);
  // Uninstalls every task.
  void Clear();

private:
  struct Task {
    IIdleTask* task;
    const Boss* boss;
    std::string name;
    uint64 dueAt;
    bool waitForFlags = false;
    uint32 flagsSeen = 0;
    // Due by a delay (not by the next event cycle or a flag change).
    bool timed = true;
    std::optional<uint32> lastResult;
    // Inside its RunTask (a modal loop it runs may run nested passes).
    int running = 0;
  };
  Task* Find(const IIdleTask* task);

  const HostClock& clock_;
  uint32 appFlags_ = 0;
  std::vector<Task> tasks_;
};

}  // namespace hs
