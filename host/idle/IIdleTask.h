#pragma once
// A task the host runs when it is idle.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IdleTimer;

// Installed with InstallTask, the task runs on the main thread on the host's idle passes. Its
// result says when to run it again: a delay in milliseconds, kOnFlagChange (only once the
// application flags differ from those of this call) or kNextEventCycle (on the next pass).
class IIdleTask : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IIDLETASK;

  static constexpr uint32 kOnFlagChange = 0xFFFFFFFE;
  static constexpr uint32 kNextEventCycle = 0xFFFFFFFD;
  // Application flags that mean the host is busy (a modal dialog, a drag, typing, ...).
  static constexpr uint32 kBusyFlagsMask = 0x1E;

  virtual uint32 RunTask(uint32 appFlags, IdleTimer* timeCheck) = 0;
  virtual void InstallTask(uint32 millisecondsBeforeFirstRun) = 0;
  virtual void UninstallTask() = 0;
  virtual const char* TaskName() = 0;
};

// The host side of CIdleTask: (re)installs the task to run first after the delay, or removes it.
void InstallIdleTask(IIdleTask* task, uint32 millisecondsBeforeFirstRun);
void UninstallIdleTask(IIdleTask* task);
// One idle pass now, as a modal loop runs it; may be called from inside a task. Returns how many
// tasks ran.
int RunIdleOnce();

}  // namespace hs
