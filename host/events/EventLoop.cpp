#include "host/events/EventLoop.h"

#include <sys/eventfd.h>

namespace hs {

namespace {
EventLoop* gRunningEventLoop = nullptr;
}  // namespace

EventLoop* EventLoop::Running() { return gRunningEventLoop; }

void EventLoop::SetRunning(EventLoop* running) { gRunningEventLoop = running; }

int EventLoop::NudgeDescriptor() {
  static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

void WakeMainLoop() {
  // A full counter (EAGAIN) already means a wake is pending.
  if (EventLoop::NudgeDescriptor() >= 0) eventfd_write(EventLoop::NudgeDescriptor(), 1);
}

}  // namespace hs
