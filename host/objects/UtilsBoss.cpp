/*
 * Finds a utility interface on the running session's utilities boss, and answers null while there
 * is no session or boss.
 */
#include "host/objects/UtilsBoss.h"

#include "host/base/MainThread.h"
#include "host/session/SessionObjects.h"

namespace hs {

IPMUnknown* UtilsBoss::QueryUtils(PMIID iid) {
  MainThread::Check("UtilsBoss::QueryUtils");
  SessionObjects* session = SessionObjects::Running();
  IPMUnknown* utils = session ? session->GetUtilsBoss() : nullptr;
  return utils ? utils->QueryInterface(iid) : nullptr;
}

}  // namespace hs
