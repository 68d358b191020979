#include "host/runner/MainLoop.h"

#include "host/commands/CommandProcessor.h"
#include "host/idle/IdleTaskManager.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"
#include "host/runtime/HostClock.h"
#include "host/runtime/MainThread.h"
#include "host/runtime/PlugInCall.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

namespace hs {

namespace {
// The application flags of a held idle step: the host is busy, so idle tasks take no work.
constexpr uint32 kHeldIdleFlags = 0x02;
}  // namespace

void SetPlatformPump(std::function<void()> pump) {
  MainThread::Check("SetPlatformPump");
  if (Host* host = Host::Get()) host->GetMainLoop().SetPlatformPump(std::move(pump));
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
  host_.GetIdleTasks().RunIdleOnce();
  host_.GetCommands().RunScheduledCommands();
  host_.GetCommands().ShowPendingError();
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

void MainLoop::WaitTick() {
  struct pollfd wake {wakeFd_, POLLIN, 0};
  int ready = poll(wakeFd_ >= 0 ? &wake : nullptr, wakeFd_ >= 0 ? 1 : 0, static_cast<int>(tickMilliseconds_));
  if (ready > 0 && (wake.revents & POLLIN)) {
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
    RunDispatch();
    if (!running_) break;
    if (interactive_ && pump_) CallPlugIn("platform pump", [&] { pump_(); });
    if (runLimit_ && Clock::now() - start >= std::chrono::milliseconds(*runLimit_)) {
      Journal::Write("loop", "run limit reached");
      Stop(0);
      break;
    }
    WaitTick();
  }
  return exitCode_;
}

}  // namespace hs
