#pragma once
// A scope in which the host shows no progress bar.

namespace hs {

// While one lives, the host's progress bars open no window (they are still journaled); the scope's
// start and end are journaled ("progress"). Main thread only.
class ProgressSuppressor {
public:
  ProgressSuppressor();
  ~ProgressSuppressor();
  ProgressSuppressor(const ProgressSuppressor&) = delete;
  ProgressSuppressor& operator=(const ProgressSuppressor&) = delete;

  static bool IsActive();
};

}  // namespace hs
