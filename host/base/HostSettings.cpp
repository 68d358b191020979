/*
 * Keeps one process-wide pointer to the running settings, null until set and not owned here.
 */
#include "host/base/HostSettings.h"

namespace hs {

namespace {
HostSettings* gRunningHostSettings = nullptr;
}  // namespace

HostSettings* HostSettings::Running() { return gRunningHostSettings; }

void HostSettings::SetRunning(HostSettings* running) { gRunningHostSettings = running; }

}  // namespace hs
