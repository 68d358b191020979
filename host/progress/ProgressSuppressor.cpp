#include "host/progress/ProgressSuppressor.h"

#include "host/journal/Journal.h"

namespace hs {

namespace {
// The suppressors alive (main thread only).
int gActive = 0;
}  // namespace

bool ProgressSuppressor::IsActive() { return gActive > 0; }

ProgressSuppressor::ProgressSuppressor() {
  ++gActive;
  Journal::Write("progress", "suppressed");
}

ProgressSuppressor::~ProgressSuppressor() {
  --gActive;
  Journal::Write("progress", "suppression ended");
}

}  // namespace hs
