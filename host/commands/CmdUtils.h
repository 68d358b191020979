#pragma once
// Creating, processing and scheduling commands.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

namespace hs {

class ICommand;
class ICommandSequence;

// All on the main thread. See CommandProcessor for the order of a command's processing.
class CmdUtils {
public:
  // A command of the class with one reference for the caller; null when the class is unknown,
  // lacks ICommand or its creation is faulted.
  static ICommand* CreateCommand(ClassID commandClass);
  // Runs the command: 0 on success, else the global error (the command's changes are rolled back).
  // While a global error is pending, the command does not run and the pending code is returned.
  static ErrorCode ProcessCommand(ICommand* command);
  // As ProcessCommand, but makes no undo step.
  static ErrorCode ExecuteCommand(ICommand* command);
  // Queues the command (a reference is kept) to run when control returns to the main loop, after
  // the current dispatch's idle tasks, first in first out. Returns 0.
  static ErrorCode ScheduleCommand(ICommand* command, int32 priority = 1);

  // Commands processed until the matching End form one undo step; sequences nest. The returned
  // sequence is released by EndCommandSequence.
  static ICommandSequence* BeginCommandSequence();
  // 0, or the pending global error: then everything since the outermost Begin is rolled back
  // and no lazy notification is delivered; the error stays pending.
  static ErrorCode EndCommandSequence(ICommandSequence* sequence);
};

}  // namespace hs
