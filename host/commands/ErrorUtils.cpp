/*
 * Passes reads and writes of the pending error on to the running command processor, which holds
 * it. With no processor running, reads give kSuccess or a default PMString, and a set is dropped.
 */
#include "host/commands/ErrorUtils.h"

#include "host/base/PMString.h"
#include "host/commands/CommandProcessor.h"
#include "host/base/MainThread.h"

namespace hs {

ErrorCode ErrorUtils::PMGetGlobalErrorCode() {
  MainThread::Check("ErrorUtils::PMGetGlobalErrorCode");
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->GetError() : kSuccess;
}

PMString ErrorUtils::PMGetGlobalErrorString() {
  CommandProcessor* commands = CommandProcessor::Running();
  return commands ? commands->GetErrorMessage() : PMString();
}

void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code, const PMString* message) {
  MainThread::Check("ErrorUtils::PMSetGlobalErrorCode");
  if (CommandProcessor* commands = CommandProcessor::Running()) commands->SetError(code, message);
}

}  // namespace hs
