/*
 * Answers the time from the steady clock until UseFakeTime switches this object to a stored value,
 * which then moves only through Advance or another UseFakeTime.
 */
#include "host/idle/HostClock.h"

#include <chrono>

namespace hs {

uint64 HostClock::NowMilliseconds() const {
  if (fake_) return fakeNow_;
  using namespace std::chrono;
  // Steady time has an arbitrary origin, so only differences between readings mean anything.
  return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HostClock::UseFakeTime(uint64 milliseconds) {
  fake_ = true;
  fakeNow_ = milliseconds;
}

void HostClock::Advance(uint64 milliseconds) { fakeNow_ += milliseconds; }

namespace {
HostClock* gRunningHostClock = nullptr;
}  // namespace

HostClock* HostClock::Running() { return gRunningHostClock; }

void HostClock::SetRunning(HostClock* running) { gRunningHostClock = running; }

}  // namespace hs
