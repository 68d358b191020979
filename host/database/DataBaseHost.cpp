/*
 * Keeps one process-wide pointer to the host's bookkeeping, null until SetRunning stores one.
 */
#include "host/database/DataBaseHost.h"

namespace hs {

namespace {
DataBaseHost* gRunningDataBaseHost = nullptr;
}  // namespace

DataBaseHost* DataBaseHost::Running() { return gRunningDataBaseHost; }

void DataBaseHost::SetRunning(DataBaseHost* running) { gRunningDataBaseHost = running; }

}  // namespace hs
