#pragma once
// The host's clock for idle scheduling.

#include "host/base/HostTypes.h"

namespace hs {

// Milliseconds of the steady clock, or of a fake clock that tests set and advance.
class HostClock {
public:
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
