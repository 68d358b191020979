#include "host/commands/CmdUtils.h"

#include "host/commands/CommandProcessor.h"
#include "host/runtime/Host.h"

namespace hs {

ICommand* CmdUtils::CreateCommand(ClassID commandClass) {
  Host* host = Host::Get();
  return host ? host->GetCommands().CreateCommand(commandClass) : nullptr;
}

ErrorCode CmdUtils::ProcessCommand(ICommand* command) {
  Host* host = Host::Get();
  return host ? host->GetCommands().Process(command, true) : kFailure;
}

ErrorCode CmdUtils::ExecuteCommand(ICommand* command) {
  Host* host = Host::Get();
  return host ? host->GetCommands().Process(command, false) : kFailure;
}

ErrorCode CmdUtils::ScheduleCommand(ICommand* command, int32) {
  Host* host = Host::Get();
  return host ? host->GetCommands().Schedule(command) : kFailure;
}

ICommandSequence* CmdUtils::BeginCommandSequence() {
  Host* host = Host::Get();
  return host ? host->GetCommands().BeginSequence() : nullptr;
}

ErrorCode CmdUtils::EndCommandSequence(ICommandSequence* sequence) {
  Host* host = Host::Get();
  return host ? host->GetCommands().EndSequence(sequence) : kFailure;
}

}  // namespace hs
