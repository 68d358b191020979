#pragma once
// The time an idle task may take.

#include "host/base/HostTypes.h"

namespace hs {

// Handed to IIdleTask::RunTask: the milliseconds left of the host's idle period.
class IdleTimer {
public:
  explicit IdleTimer(uint32 milliseconds) : milliseconds_(milliseconds) {}
  uint32 operator()() const { return milliseconds_; }

private:
  uint32 milliseconds_;
};

}  // namespace hs
