#include "host/commands/ErrorUtils.h"

#include "host/base/PMString.h"
#include "host/commands/CommandProcessor.h"
#include "host/runtime/Host.h"
#include "host/base/MainThread.h"

namespace hs {

ErrorCode ErrorUtils::PMGetGlobalErrorCode() {
  MainThread::Check("ErrorUtils::PMGetGlobalErrorCode");
  Host* host = Host::Get();
  return host ? host->GetCommands().GetError() : kSuccess;
}

PMString ErrorUtils::PMGetGlobalErrorString() {
  Host* host = Host::Get();
  return host ? host->GetCommands().GetErrorMessage() : PMString();
}

void ErrorUtils::PMSetGlobalErrorCode(ErrorCode code, const PMString* message) {
  MainThread::Check("ErrorUtils::PMSetGlobalErrorCode");
  if (Host* host = Host::Get()) host->GetCommands().SetError(code, message);
}

}  // namespace hs
