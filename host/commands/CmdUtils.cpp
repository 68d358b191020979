/*
 * Forwards each call to the running command processor, looked up anew every time. With none
 * running, the calls that return a pointer give null and the others kFailure, so callers must
 * check both kinds of result.
 */
#include "host/commands/CmdUtils.h"

#include "host/commands/CommandProcessor.h"

namespace hs {

ICommand* CmdUtils::CreateCommand(ClassID commandClass) {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->CreateCommand(commandClass) : nullptr;
}

ErrorCode CmdUtils::ProcessCommand(ICommand* command) {
  CommandProcessor* commands = CommandProcessor::Running();
  // The flag is the only difference from ExecuteCommand, which passes false.
  return commands ? commands->Process(command, true) : kFailure;
}

ErrorCode CmdUtils::ExecuteCommand(ICommand* command) {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->Process(command, false) : kFailure;
}

// The priority is accepted but unused, so it does not affect the order.
ErrorCode CmdUtils::ScheduleCommand(ICommand* command, int32) {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->Schedule(command) : kFailure;
}

ICommandSequence* CmdUtils::BeginCommandSequence() {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->BeginSequence() : nullptr;
}

ErrorCode CmdUtils::EndCommandSequence(ICommandSequence* sequence) {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->EndSequence(sequence) : kFailure;
}

}  // namespace hs
