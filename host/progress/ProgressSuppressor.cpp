#include "host/progress/ProgressSuppressor.h"

#include "host/journal/Journal.h"

namespace hs {

ProgressSuppressor::ProgressSuppressor() { Journal::Write("progress", "suppressed"); }

ProgressSuppressor::~ProgressSuppressor() { Journal::Write("progress", "suppression ended"); }

}  // namespace hs
