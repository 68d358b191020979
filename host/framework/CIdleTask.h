#pragma once
// The base of idle-task implementations.

#include "host/framework/CPMUnknown.h"
#include "host/idle/IIdleTask.h"

namespace hs {

// Installing and uninstalling go to the host; subclasses implement RunTask and TaskName.
class CIdleTask : public CPMUnknown<IIdleTask> {
public:
  explicit CIdleTask(IPMUnknown* boss) : CPMUnknown(boss) {}

  void InstallTask(uint32 millisecondsBeforeFirstRun) override { InstallIdleTask(this, millisecondsBeforeFirstRun); }
  void UninstallTask() override { UninstallIdleTask(this); }
};

}  // namespace hs
