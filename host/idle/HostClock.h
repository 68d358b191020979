#pragma once
// The host's clock for idle scheduling.

#include "host/base/HostTypes.h"

namespace hs {

// Milliseconds of the steady clock, or of a fake clock that tests set and advance.
class HostClock {
public:
  // The running host's clock, or null while no host runs; the host sets it for its lifetime.
  static HostClock* Running();
  static void SetRunning(HostClock* running);

  uint64 NowMilliseconds() const;
  // From now on the clock stands at the given time until advanced.
  void UseFakeTime(uint64 milliseconds);
  void Advance(uint64 milliseconds);
  bool IsFake() const { return fake_; }

private:
  bool fake_ = false;
  uint64 fakeNow_ = 0;
};

}  // namespace hs
