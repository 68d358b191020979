// GetExecutionContextSession and QuerySessionPreferences.

#include "host/base/MainThread.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/session/SessionObjects.h"

namespace hs {

// Reaches the open session through SessionObjects, on the main thread, and answers null when no
// host runs.
ISession* GetExecutionContextSession() {
  MainThread::Check("GetExecutionContextSession");
  SessionObjects* session = SessionObjects::Running();
  return session ? session->GetSession() : nullptr;
}

IPMUnknown* QuerySessionPreferences(PMIID iid) {
  MainThread::Check("QuerySessionPreferences");
  SessionObjects* session = SessionObjects::Running();
  // Only a missing host is tested here; the workspace reference goes to InstantiateInterface as it
  // is, even after the session has closed.
  return session ? InstantiateInterface(session->GetWorkspaceRef(), iid) : nullptr;
}

}  // namespace hs
