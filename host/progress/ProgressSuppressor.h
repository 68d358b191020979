#pragma once
// A scope in which the host shows no progress bar.

namespace hs {

// The stand-in draws no progress bar in any case: the scope only journals ("progress") where it
// begins and ends.
class ProgressSuppressor {
public:
  ProgressSuppressor();
  ~ProgressSuppressor();
  ProgressSuppressor(const ProgressSuppressor&) = delete;
  ProgressSuppressor& operator=(const ProgressSuppressor&) = delete;
};

}  // namespace hs
