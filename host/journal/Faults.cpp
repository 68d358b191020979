/*
 * Keeps a plain pointer to the running host's switches, neither creating nor deleting them.
 */
#include "host/journal/Faults.h"

namespace hs {

namespace {
Faults* gRunningFaults = nullptr;
}  // namespace

Faults* Faults::Running() { return gRunningFaults; }

void Faults::SetRunning(Faults* running) { gRunningFaults = running; }

}  // namespace hs
