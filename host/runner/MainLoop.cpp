#include "host/runner/MainLoop.h"

#include "host/commands/CommandProcessor.h"
#include "host/events/HostEvents.h"
#include "host/idle/IdleTaskManager.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/runtime/Host.h"
#include "host/runtime/HostClock.h"
#include "host/runtime/MainThread.h"
#include "host/runtime/PlugInCall.h"
#include "host/views/HostUI.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

namespace hs {

namespace {
// The application flags of a held idle step: the host is busy, so idle tasks take no work.
constexpr uint32 kHeldIdleFlags = 0x02;

uint64 SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
// The process's nudge: a non-blocking event counter, created on first use and kept open for the
// life of the process (-1 when it could not be made: the loop then waits out its ticks).
int NudgeDescriptor() {
  static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

void DrainNudge() {
  eventfd_t count = 0;
  eventfd_read(NudgeDescriptor(), &count);
}
}  // namespace

void WakeMainLoop() {
  // A full counter (EAGAIN) already means a wake is pending.
  if (NudgeDescriptor() >= 0) eventfd_write(NudgeDescriptor(), 1);
}

void SetPlatformPump(PlatformPump pump) {
  MainThread::Check("SetPlatformPump");
  if (Host* host = Host::Get()) host->GetMainLoop().SetPlatformPump(std::move(pump));
}

void DispatchFromToolkit() {
  MainThread::Check("DispatchFromToolkit");
  if (Host* host = Host::Get()) host->GetMainLoop().DispatchFromToolkit();
}

void RequestQuit(int exitCode, const std::string& reason) {
  MainThread::Check("RequestQuit");
  if (Host* host = Host::Get()) host->GetMainLoop().RequestQuit(exitCode, reason);
}

bool MainLoop::IdleHeld() const {
  if (!holdIdleFile_) return false;
  std::error_code error;
  return std::filesystem::exists(*holdIdleFile_, error);
}

void MainLoop::RunDispatch() {
  MainThread::Check("MainLoop::RunDispatch");
  if (holdIdleFile_) host_.GetIdleTasks().SetAppFlags(IdleHeld() ? kHeldIdleFlags : 0);
  ++dispatchDepth_;
  host_.GetIdleTasks().RunIdleOnce();
  host_.GetCommands().RunScheduledCommands();
  host_.GetCommands().ShowPendingError();
  host_.GetUI().GetEvents().DeliverQueued();
  host_.GetUI().GetNativeWindows().DispatchEvents();
  --dispatchDepth_;
}

bool MainLoop::DispatchFromToolkit() {
  const bool insideDispatch = dispatchDepth_ > 0;
  const bool longPump = pumping_ && SteadyMilliseconds() - pumpStartMs_ > tickMilliseconds_;
  if (!insideDispatch && !longPump) return false;
  Journal::Write("loop", std::string("nested pass (") + (insideDispatch ? "inside a dispatch" : "inside the pump") + ")");
  RunDispatch();
  return true;
}

void MainLoop::RunNestedIteration() {
  RunDispatch();
  if (pump_) {
    Pump(tickMilliseconds_);
  } else {
    poll(nullptr, 0, static_cast<int>(tickMilliseconds_));
  }
}

void MainLoop::Pump(uint32 millisecondsLeft) {
  const bool outerPumping = pumping_;
  const uint64 outerStart = pumpStartMs_;
  pumping_ = true;
  pumpStartMs_ = SteadyMilliseconds();
  PlatformPump pump = pump_;  // the pump may replace itself while it runs
  CallPlugIn("platform pump", [&] { pump(millisecondsLeft); });
  pumping_ = outerPumping;
  pumpStartMs_ = outerStart;
}

void MainLoop::Stop(int exitCode) {
  exitCode_ = exitCode;
  running_ = false;
}

void MainLoop::RequestQuit(int exitCode, const std::string& reason) {
  const std::string because = reason.empty() ? "" : ": " + reason;
  if (interactive_) {
    Journal::Write("loop", "quit request " + std::to_string(exitCode) + " ignored in interactive mode" + because);
    return;
  }
  Journal::Write("loop", "quit request " + std::to_string(exitCode) + because);
  quitReason_ = reason;
  quitCode_ = exitCode;
  Stop(exitCode);
}

void MainLoop::WaitTick(int milliseconds) {
  // A negative descriptor is ignored by poll.
  // The host's own windows' events end the wait too (dispatched by the next dispatch).
  struct pollfd waits[3] = {{wakeFd_, POLLIN, 0},
                            {NudgeDescriptor(), POLLIN, 0},
                            {host_.GetUI().GetNativeWindows().ConnectionDescriptor(), POLLIN, 0}};
  const int ready = poll(waits, 3, milliseconds);
  if (ready <= 0) return;
  if (waits[1].revents & POLLIN) DrainNudge();
  const struct pollfd& wake = waits[0];
  if (wake.revents & POLLIN) {
    char drained[16];
    while (read(wakeFd_, drained, sizeof drained) > 0) {
    }
    Journal::Write("loop", "stop signal");
    Stop(0);
  }
}

int MainLoop::Run() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  if (quitCode_) return *quitCode_;
  running_ = true;
  exitCode_ = 0;
  while (running_) {
    const Clock::time_point tickStart = Clock::now();
    RunDispatch();
    if (!running_) break;
    if (runLimit_ && Clock::now() - start >= std::chrono::milliseconds(*runLimit_)) {
      Journal::Write("loop", "run limit reached");
      Stop(0);
      break;
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - tickStart).count();
    const uint32 left = spent >= tickMilliseconds_ ? 0 : tickMilliseconds_ - static_cast<uint32>(spent);
    if (interactive_ && pump_) {
      Pump(left);
      if (running_) WaitTick(0);
    } else {
      WaitTick(static_cast<int>(left));
    }
  }
  return exitCode_;
}

}  // namespace hs
