/*
 * Keeps the installed idle tasks and runs those that are due. The free functions forward to the
 * running manager and do nothing without one. Install sets the first due time, RunIdleOnce turns
 * each task's result into its next condition, and NextTimedDueAt reads the earliest delay. A task
 * may change the list or start a nested pass while it runs, so entries are looked up again after
 * each call.
 */
#include "host/idle/IdleTaskManager.h"

#include "host/idle/IIdleTask.h"
#include "host/idle/IdleTimer.h"
#include "host/journal/Journal.h"
#include "host/objects/Boss.h"
#include "host/idle/HostClock.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"

#include <algorithm>

namespace hs {

namespace {

// The share of a pass a task may take; informational for the tasks.
constexpr uint32 kIdlePeriodMilliseconds = 100;

std::string ResultText(uint32 result) {
  if (result == IIdleTask::kOnFlagChange) return "on flag change";
  if (result == IIdleTask::kNextEventCycle) return "next cycle";
  return std::to_string(result) + " ms";
}

}  // namespace

void InstallIdleTask(IIdleTask* task, uint32 millisecondsBeforeFirstRun) {
  MainThread::Check("IIdleTask::InstallTask");
  if (IdleTaskManager* tasks = IdleTaskManager::Running()) tasks->Install(task, millisecondsBeforeFirstRun);
}

void UninstallIdleTask(IIdleTask* task) {
  MainThread::Check("IIdleTask::UninstallTask");
  if (IdleTaskManager* tasks = IdleTaskManager::Running()) tasks->Uninstall(task);
}

int RunIdleOnce() {
  IdleTaskManager* tasks = IdleTaskManager::Running();
  return tasks ? tasks->RunIdleOnce() : 0;
}

IdleTaskManager::~IdleTaskManager() { Clear(); }

IdleTaskManager::Task* IdleTaskManager::Find(const IIdleTask* task) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [task](const Task& t) { return t.task == task; });
  return it == tasks_.end() ? nullptr : &*it;
}

bool IdleTaskManager::IsInstalled(const IIdleTask* task) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [task](const Task& t) { return t.task == task; });
}

void IdleTaskManager::Install(IIdleTask* task, uint32 millisecondsBeforeFirstRun) {
  if (!task) return;
  const uint64 dueAt = clock_.NowMilliseconds() + millisecondsBeforeFirstRun;
  // Installing again only reschedules: the entry keeps its place, name and single reference, and a
  // wait for flags is cancelled.
  if (Task* installed = Find(task)) {
    installed->dueAt = dueAt;
    installed->waitForFlags = false;
    installed->timed = true;
    return;
  }
  std::string name;
  CallPlugIn("IIdleTask::TaskName", [&] {
    const char* taskName = task->TaskName();
    name = taskName ? taskName : "";
  });
  // Uninstall and Clear give this reference back.
  task->AddRef();
  Task entry{task, Boss::FromInterface(task), name, dueAt};
  tasks_.push_back(std::move(entry));
  Journal::Write("idle", "installed \"" + name + "\"");
}

void IdleTaskManager::Uninstall(IIdleTask* task) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [task](const Task& t) { return t.task == task; });
  if (it == tasks_.end()) return;
  Journal::Write("idle", "uninstalled \"" + it->name + "\"");
  tasks_.erase(it);
  // Released only after the entry is gone, since this may be the last reference and the list must
  // not hold a dead task.
  task->Release();
}

int IdleTaskManager::RunIdleOnce(bool quiet) {
  MainThread::Check("RunIdleOnce");
  std::vector<IIdleTask*> order;
  // A copy of the pointers, because tasks may change the list during the pass. Each is looked up
  // before use, so one removed meanwhile is skipped, and one added meanwhile waits for a later
  // pass.
  for (const Task& task : tasks_) order.push_back(task.task);
  int ran = 0;
  for (IIdleTask* task : order) {
    Task* entry = Find(task);
    if (!entry) continue;
    const uint64 now = clock_.NowMilliseconds();
    const uint32 flags = appFlags_;
    const bool due = entry->waitForFlags ? flags != entry->flagsSeen : now >= entry->dueAt;
    if (!due) continue;
    // Copied because the entry may be gone after the call, while the journal line still needs the
    // name.
    const std::string name = entry->name;
    const bool timedRun = entry->timed && !entry->waitForFlags;
    const bool firstRun = !entry->lastResult;
    IdleTimer timer(kIdlePeriodMilliseconds);
    uint32 result = IIdleTask::kNextEventCycle;
    task->AddRef();  // the task may uninstall itself while it runs
    ++entry->running;
    CallPlugIn("IIdleTask::RunTask", [&] { result = task->RunTask(flags, &timer); });
    // The old pointer may dangle if the call grew or shrank the vector; null now means the task
    // was uninstalled.
    entry = Find(task);
    if (entry) --entry->running;
    task->Release();
    ++ran;
    const bool news = !quiet || !entry || firstRun || timedRun || entry->lastResult != result;
    if (news) Journal::Write("idle", "ran \"" + name + "\" -> " + ResultText(result));
    if (!entry) continue;
    // From here the result decides the schedule, even over a delay the task set by installing
    // itself again during the call.
    entry->lastResult = result;
    entry->timed = result != IIdleTask::kNextEventCycle && result != IIdleTask::kOnFlagChange;
    entry->waitForFlags = result == IIdleTask::kOnFlagChange;
    // The flags from before the call, so a change made while the task ran already counts as a
    // difference on the next pass.
    entry->flagsSeen = flags;
    // The clock is read again, so a delay counts from the end of the run: started at 1000, lasting
    // 30 and answering 100, the task is due at 1130.
    entry->dueAt = result == IIdleTask::kNextEventCycle || result == IIdleTask::kOnFlagChange
                       ? clock_.NowMilliseconds()
                       : clock_.NowMilliseconds() + result;
  }
  return ran;
}

std::optional<uint64> IdleTaskManager::NextTimedDueAt() const {
  std::optional<uint64> next;
  for (const Task& task : tasks_) {
    if (task.waitForFlags || !task.timed || task.running > 0) continue;
    if (!next || task.dueAt < *next) next = task.dueAt;
  }
  return next;
}

void IdleTaskManager::ForgetBoss(const Boss* boss) {
  std::erase_if(tasks_, [boss](const Task& t) { return t.boss == boss; });
}

void IdleTaskManager::Clear() {
  // The list is emptied before anything is released, so code run by a Release finds no tasks and
  // cannot disturb the loop.
  std::vector<Task> tasks;
  tasks.swap(tasks_);
  for (Task& task : tasks) task.task->Release();
}

namespace {
IdleTaskManager* gRunningIdleTaskManager = nullptr;
}  // namespace

IdleTaskManager* IdleTaskManager::Running() { return gRunningIdleTaskManager; }

void IdleTaskManager::SetRunning(IdleTaskManager* running) { gRunningIdleTaskManager = running; }

}  // namespace hs
