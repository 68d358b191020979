#pragma once
// The host's progress bar over a number of tasks.

#include "host/base/PMString.h"
#include "host/progress/BaseProgressBar.h"

namespace hs {

// Its window shows the title, the status (or the last task's name) and the tasks done.
class TaskProgressBar final : public BaseProgressBar {
public:
  TaskProgressBar(const PMString& title, int32 numberOfTasks, bool16 showBar = kTrue, bool16 allowCancel = kFalse,
                  void* controlData = nullptr, uint32 options = 0);

  void SetTaskStatus(const PMString& status);
  // Advances by count tasks, showing the task name.
  void DoTask(const PMString& taskName, int32 count = 1);
};

}  // namespace hs
