// GetExecutionContextSession and QuerySessionPreferences.

#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/base/MainThread.h"
#include "host/session/ISession.h"

namespace hs {

ISession* GetExecutionContextSession() {
  MainThread::Check("GetExecutionContextSession");
  Host* host = Host::Get();
  return host ? host->GetSession() : nullptr;
}

IPMUnknown* QuerySessionPreferences(PMIID iid) {
  MainThread::Check("QuerySessionPreferences");
  Host* host = Host::Get();
  return host ? InstantiateInterface(host->GetWorkspaceRef(), iid) : nullptr;
}

}  // namespace hs
