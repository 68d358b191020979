#pragma once
// A hook on the host's command processing.

#include "host/objects/IPMUnknown.h"

namespace hs {

class ICommand;
class IDataBase;

// Installed by a service provider of kCommandInterceptorService. The host asks every interceptor
// before it processes, schedules or executes a command and before an undo or redo; an answer
// other than kNotIntercepted makes the host skip that operation (journaled). After processing it
// tells them the command was processed.
class ICommandInterceptor : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMMANDINTERCEPTOR;

  enum InterceptResult : int32 { kNotIntercepted = 0, kIntercepted = 1 };

  virtual InterceptResult InterceptProcessCommand(ICommand* command) = 0;
  virtual InterceptResult InterceptScheduleCommand(ICommand* command) = 0;
  virtual InterceptResult InterceptExecuteDynamic(ICommand* command) = 0;
  virtual void CommandProcessed(ICommand* command) = 0;
  virtual void CommandScheduled(ICommand* command) = 0;
  virtual InterceptResult InterceptExecuteImmediate(ICommand* command) = 0;
  virtual InterceptResult InterceptUndo(IDataBase* db) = 0;
  virtual InterceptResult InterceptRedo(IDataBase* db) = 0;
  virtual InterceptResult InterceptBeginSequence() = 0;
  virtual InterceptResult InterceptEndSequence() = 0;
};

}  // namespace hs
