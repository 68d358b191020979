/*
 * Keeps the one process-wide pointer through which other code reaches the open session's objects.
 */
#include "host/session/SessionObjects.h"

namespace hs {

namespace {
// Not owned: SetRunning only stores the pointer and deletes nothing.
SessionObjects* gRunningSessionObjects = nullptr;
}  // namespace

SessionObjects* SessionObjects::Running() { return gRunningSessionObjects; }

void SessionObjects::SetRunning(SessionObjects* running) { gRunningSessionObjects = running; }

}  // namespace hs
