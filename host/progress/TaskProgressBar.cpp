#include "host/progress/TaskProgressBar.h"

#include "host/runtime/MainThread.h"

namespace hs {

TaskProgressBar::TaskProgressBar(const PMString& title, int32 numberOfTasks, bool16, bool16, void*, uint32)
    : BaseProgressBar("task") {
  MainThread::Check("TaskProgressBar");
  Record("open \"" + title.GetDisplayString().GetUTF8String() + "\" tasks " + std::to_string(numberOfTasks));
}

void TaskProgressBar::SetTaskStatus(const PMString& status) {
  MainThread::Check("TaskProgressBar::SetTaskStatus");
  Record("status \"" + status.GetDisplayString().GetUTF8String() + "\"");
}

void TaskProgressBar::DoTask(const PMString& taskName, int32 count) {
  MainThread::Check("TaskProgressBar::DoTask");
  Record("do \"" + taskName.GetDisplayString().GetUTF8String() + "\" " + std::to_string(count));
}

}  // namespace hs
