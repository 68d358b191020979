/*
 * Drives a bar that runs from 0 to the number of tasks. Each call checks the main thread and
 * records what it was given before it changes what the bar shows, then refreshes it.
 */
#include "host/progress/TaskProgressBar.h"

#include "host/base/MainThread.h"

namespace hs {

TaskProgressBar::TaskProgressBar(const PMString& title, int32 numberOfTasks, bool16, bool16 allowCancel, void*, uint32)
    : BaseProgressBar("task", title.GetDisplayString().GetUTF8String(), 0, numberOfTasks, allowCancel != kFalse) {
  MainThread::Check("TaskProgressBar");
  Record("open \"" + title.GetDisplayString().GetUTF8String() + "\" tasks " + std::to_string(numberOfTasks));
}

void TaskProgressBar::SetTaskStatus(const PMString& status) {
  MainThread::Check("TaskProgressBar::SetTaskStatus");
  Record("status \"" + status.GetDisplayString().GetUTF8String() + "\"");
  SetText(status.GetDisplayString().GetUTF8String());
  Refresh();
}

void TaskProgressBar::DoTask(const PMString& taskName, int32 count) {
  MainThread::Check("TaskProgressBar::DoTask");
  Record("do \"" + taskName.GetDisplayString().GetUTF8String() + "\" " + std::to_string(count));
  const std::string name = taskName.GetDisplayString().GetUTF8String();
  // An empty name leaves the text as it was; the count still advances.
  if (!name.empty()) SetText(name);
  Advance(count);
  Refresh();
}

}  // namespace hs
