#include "host/runner/MainLoop.h"

#include "host/commands/CommandProcessor.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/events/HostEvents.h"
#include "host/idle/IdleTaskManager.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/Boss.h"
#include "host/runtime/Host.h"
#include "host/idle/HostClock.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"
#include "host/views/HostUI.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

namespace hs {

namespace {
// The application flags of a held idle step: the host is busy, so idle tasks take no work.
constexpr uint32 kHeldIdleFlags = 0x02;
constexpr short kReadable = POLLIN | POLLHUP | POLLERR | POLLNVAL;

uint64 SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
int NudgeDescriptor() { return EventLoop::NudgeDescriptor(); }

void DrainNudge() {
  eventfd_t count = 0;
  eventfd_read(NudgeDescriptor(), &count);
}

// What one poll() watches and who handles each entry.
enum class Source { kStop, kNudge, kHostWindows, kToolkit, kWaitSource };
}  // namespace

void SetPlatformPump(PlatformPump pump) {
  MainThread::Check("SetPlatformPump");
  if (Host* host = Host::Get()) host->GetMainLoop().SetPlatformPump(std::move(pump));
}

void SetToolkitEvents(ToolkitEvents events) {
  MainThread::Check("SetToolkitEvents");
  if (Host* host = Host::Get()) host->GetMainLoop().SetToolkitEvents(std::move(events));
}

void DispatchFromToolkit() {
  MainThread::Check("DispatchFromToolkit");
  if (Host* host = Host::Get()) host->GetMainLoop().DispatchFromToolkit();
}

bool HostStopSignalled() {
  Host* host = Host::Get();
  return host && host->GetMainLoop().StopSignalled();
}

bool CanWaitInNestedLoop() {
  Host* host = Host::Get();
  return host && host->GetMainLoop().IsInteractive() && host->GetMainLoop().HasToolkitEvents();
}

bool WaitInNestedLoop(const std::function<bool()>& finished) {
  MainThread::Check("WaitInNestedLoop");
  if (!CanWaitInNestedLoop()) return false;
  MainLoop& loop = Host::Get()->GetMainLoop();
  while (!finished()) {
    if (loop.StopSignalled()) return false;
    loop.RunNestedIteration();
  }
  return true;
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

void MainLoop::ReportStatusWhenAsked() {
  std::error_code error;
  if (!std::filesystem::remove(*statusRequestFile_, error)) return;
  std::size_t objects = 0;
  for (const DataBase* db : host_.GetDataBases()) objects += db->GetObjectCount();
  Journal::Write("status", "bosses=" + std::to_string(Boss::GetLiveCount()) +
                               " databases=" + std::to_string(host_.GetDataBases().size()) +
                               " objects=" + std::to_string(objects) +
                               " documents=" + std::to_string(host_.GetDocuments().GetCount()) +
                               " undo-steps=" + std::to_string(host_.GetCommands().GetHistoryStepCount()) +
                               " journal-entries=" + std::to_string(host_.GetJournal().Entries().size()));
}

void MainLoop::RunDispatch() { Dispatch(false); }

void MainLoop::Dispatch(bool quiet) {
  MainThread::Check("MainLoop::RunDispatch");
  if (holdIdleFile_) host_.GetIdleTasks().SetAppFlags(IdleHeld() ? kHeldIdleFlags : 0);
  if (statusRequestFile_ && dispatchDepth_ == 0) ReportStatusWhenAsked();
  if (turnObserver_ && dispatchDepth_ == 0) {
    std::function<void()> observer = turnObserver_;  // may be replaced while it runs
    CallPlugIn("turn observer", [&] { observer(); });
  }
  ++dispatchDepth_;
  lastDispatchMs_ = SteadyMilliseconds();
  host_.GetIdleTasks().RunIdleOnce(quiet);
  host_.GetCommands().RunScheduledCommands();
  host_.GetCommands().ShowPendingError();
  host_.GetUI().GetEvents().DeliverQueued();
  host_.GetUI().GetNativeWindows().DispatchEvents();
  --dispatchDepth_;
}

bool MainLoop::EventDriven() const { return interactive_ && (HasToolkitEvents() || !pump_); }

void MainLoop::AddWaitSource(int fd, std::function<void()> onReadable) {
  AddWaitSource(fd, std::move(onReadable), {});
}

void MainLoop::AddWaitSource(int fd, std::function<void()> onReadable, std::function<bool()> pending) {
  MainThread::Check("MainLoop::AddWaitSource");
  if (fd < 0 || !onReadable) return;
  waitSources_[fd] = WaitSource{std::move(onReadable), std::move(pending)};
}

void MainLoop::RemoveWaitSource(int fd) {
  MainThread::Check("MainLoop::RemoveWaitSource");
  waitSources_.erase(fd);
}

void MainLoop::WakeAt(uint64 atMilliseconds) {
  MainThread::Check("MainLoop::WakeAt");
  wakeTimes_.insert(atMilliseconds);
}

void MainLoop::CancelWakeAt(uint64 atMilliseconds) {
  MainThread::Check("MainLoop::CancelWakeAt");
  if (auto it = wakeTimes_.find(atMilliseconds); it != wakeTimes_.end()) wakeTimes_.erase(it);
}

void MainLoop::OnStopSignal() {
  char drained[16];
  while (read(wakeFd_, drained, sizeof drained) > 0) {
  }
  Journal::Write("loop", "stop signal");
  stopSignalled_ = true;
  Stop(0);
  if (toolkit_.cancelModal) {
    std::function<void()> cancel = toolkit_.cancelModal;
    CallPlugIn("toolkit cancel modal", [&] { cancel(); });
  }
}

void MainLoop::CheckStopSignal() {
  if (wakeFd_ < 0) return;
  struct pollfd wake = {wakeFd_, POLLIN, 0};
  if (poll(&wake, 1, 0) > 0 && (wake.revents & POLLIN)) OnStopSignal();
}

bool MainLoop::DispatchFromToolkit() {
  // The toolkit's timer runs while the toolkit may hold the thread in a modal loop of its own.
  CheckStopSignal();
  const bool insideDispatch = dispatchDepth_ > 0;
  const bool longPump = pumping_ && SteadyMilliseconds() - pumpStartMs_ > tickMilliseconds_;
  if (!insideDispatch && !longPump) return false;
  // A timer tick with nothing to do costs a look at the sources: the host waits as its own loop
  // does, and a dialog left open does not keep it busy.
  if (!WorkDue()) return false;
  Journal::Write("loop", std::string("nested pass (") + (insideDispatch ? "inside a dispatch" : "inside the pump") + ")");
  Dispatch(true);
  // The host's own sources (its windows, the nudge) keep going under the toolkit's modal loop; the
  // toolkit reads its own descriptors there.
  WaitForEvents(0, false);
  return true;
}

bool MainLoop::WorkDue() {
  const uint64 steadyNow = SteadyMilliseconds();
  if (steadyNow - std::min(steadyNow, lastDispatchMs_) >= heartbeatMilliseconds_) return true;
  if (host_.GetCommands().GetScheduledCount() > 0 || host_.GetCommands().GetError() != kSuccess) return true;
  const uint64 hostNow = host_.GetClock().NowMilliseconds();
  if (auto due = host_.GetIdleTasks().NextTimedDueAt(); due && *due <= hostNow) return true;
  if (!wakeTimes_.empty() && *wakeTimes_.begin() <= hostNow) return true;
  NativeWindows& natives = host_.GetUI().GetNativeWindows();
  if (natives.HasQueuedEvents()) return true;
  std::vector<struct pollfd> waits;
  for (int fd : {NudgeDescriptor(), natives.ConnectionDescriptor()}) {
    if (fd >= 0) waits.push_back({fd, POLLIN, 0});
  }
  for (const auto& [fd, source] : waitSources_) {
    waits.push_back({fd, POLLIN, 0});
    if (!source.pending) continue;
    bool pending = false;
    std::function<bool()> ask = source.pending;
    CallPlugIn("wait source " + std::to_string(fd) + " pending", [&] { pending = ask(); });
    if (pending) return true;
  }
  return poll(waits.data(), static_cast<nfds_t>(waits.size()), 0) > 0;
}

void MainLoop::RunNestedIteration() {
  if (!running_ && stopSignalled_) return;
  if (nestedDispatchDue_) Dispatch(true);
  nestedDispatchDue_ = true;
  if (EventDriven()) {
    // As at the top level: a wake of the toolkit's alone runs no dispatch.
    nestedDispatchDue_ = WaitForEvents(MillisecondsToNextDeadline(heartbeatMilliseconds_), true) || WorkDue();
  } else if (pump_) {
    Pump(tickMilliseconds_);
    WaitForEvents(0, false);
  } else {
    WaitForEvents(static_cast<int>(tickMilliseconds_), false);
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

void MainLoop::DispatchToolkitDescriptor(int fd) {
  const bool outerPumping = pumping_;
  const uint64 outerStart = pumpStartMs_;
  pumping_ = true;
  pumpStartMs_ = SteadyMilliseconds();
  std::function<void(int)> dispatch = toolkit_.dispatch;  // may be replaced while it runs
  if (dispatch) CallPlugIn("toolkit dispatch", [&] { dispatch(fd); });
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

int MainLoop::MillisecondsToNextDeadline(uint32 cap) const {
  const uint64 steadyNow = SteadyMilliseconds();
  uint64 wait = cap;
  // The heartbeat counts from the last dispatch.
  const uint64 sinceDispatch = steadyNow - std::min(steadyNow, lastDispatchMs_);
  wait = std::min<uint64>(wait, sinceDispatch >= heartbeatMilliseconds_ ? 0 : heartbeatMilliseconds_ - sinceDispatch);
  if (runLimit_) {
    const uint64 end = runStartMs_ + *runLimit_;
    wait = std::min<uint64>(wait, end > steadyNow ? end - steadyNow : 0);
  }
  const uint64 hostNow = host_.GetClock().NowMilliseconds();
  const auto until = [&](uint64 at) { return at > hostNow ? at - hostNow : 0; };
  if (auto due = host_.GetIdleTasks().NextTimedDueAt()) wait = std::min<uint64>(wait, until(*due));
  if (!wakeTimes_.empty()) wait = std::min<uint64>(wait, until(*wakeTimes_.begin()));
  return static_cast<int>(std::min<uint64>(wait, static_cast<uint64>(std::numeric_limits<int>::max())));
}

bool MainLoop::WaitForEvents(int milliseconds, bool withToolkit) {
  if (toolkit_.flush) {
    std::function<void()> flush = toolkit_.flush;  // may be replaced while it runs
    CallPlugIn("toolkit flush", [&] { flush(); });
  }
  std::vector<struct pollfd> waits;
  std::vector<Source> kinds;
  const auto watch = [&](int fd, Source kind) {
    if (fd < 0) return;
    waits.push_back({fd, POLLIN, 0});
    kinds.push_back(kind);
  };
  watch(wakeFd_, Source::kStop);
  watch(NudgeDescriptor(), Source::kNudge);
  // The host's own windows: their events are delivered by the dispatch that follows the wait,
  // including those Xlib has already read.
  NativeWindows& natives = host_.GetUI().GetNativeWindows();
  watch(natives.ConnectionDescriptor(), Source::kHostWindows);
  bool somePending = natives.HasQueuedEvents();
  if (withToolkit && toolkit_.descriptors) {
    std::vector<int> descriptors;
    std::function<std::vector<int>()> ask = toolkit_.descriptors;
    CallPlugIn("toolkit descriptors", [&] { descriptors = ask(); });
    for (int fd : descriptors) watch(fd, Source::kToolkit);
  }
  std::vector<bool> forced;  // by index into waits: a wait source whose library holds input
  for (const auto& [fd, source] : waitSources_) {
    watch(fd, Source::kWaitSource);
    if (!source.pending) continue;
    bool pending = false;
    std::function<bool()> ask = source.pending;
    CallPlugIn("wait source " + std::to_string(fd) + " pending", [&] { pending = ask(); });
    if (pending) {
      forced.resize(waits.size(), false);
      forced.back() = true;
      somePending = true;
    }
  }

  int ready = poll(waits.data(), static_cast<nfds_t>(waits.size()), somePending ? 0 : milliseconds);
  if (ready < 0 && errno == EINTR) ready = 0;  // a signal: its byte is in the self-pipe by now
  if (ready < 0) return true;
  // Wake times that have come are spent.
  const uint64 hostNow = host_.GetClock().NowMilliseconds();
  wakeTimes_.erase(wakeTimes_.begin(), wakeTimes_.upper_bound(hostNow));
  // A deadline came (the heartbeat, an idle task's, a wake time): the host's turn.
  if (ready == 0 && !somePending) return true;
  bool hostWoke = somePending;

  for (std::size_t i = 0; i < waits.size(); ++i) {
    const bool isForced = i < forced.size() && forced[i];
    if ((waits[i].revents & kReadable) == 0 && !isForced) continue;
    const int fd = waits[i].fd;
    if (kinds[i] != Source::kToolkit) hostWoke = true;
    switch (kinds[i]) {
      case Source::kStop:
        OnStopSignal();
        break;
      case Source::kNudge:
        DrainNudge();
        break;
      case Source::kHostWindows:
        break;
      case Source::kToolkit:
        DispatchToolkitDescriptor(fd);
        break;
      case Source::kWaitSource: {
        // Removed or replaced by an earlier callback of this wait: not run.
        auto it = waitSources_.find(fd);
        if (it == waitSources_.end()) break;
        std::function<void()> callback = it->second.onReadable;
        CallPlugIn("wait source " + std::to_string(fd), [&] { callback(); });
        break;
      }
    }
  }
  return hostWoke;
}

int MainLoop::Run() {
  if (quitCode_) return *quitCode_;
  running_ = true;
  exitCode_ = 0;
  // The clock's milliseconds are whole ones, cut down: the start is taken as the next one, so that
  // a run limit is never up to a millisecond short.
  runStartMs_ = SteadyMilliseconds() + 1;
  // A wake of the toolkit's alone (its timers, its repaints) is the toolkit's work: the next dispatch
  // waits until the host has something to do.
  bool dispatch = true;
  while (running_) {
    const uint64 tickStart = SteadyMilliseconds();
    if (dispatch) Dispatch(true);
    dispatch = true;
    if (!running_) break;
    if (runLimit_ && SteadyMilliseconds() >= runStartMs_ + *runLimit_) {
      Journal::Write("loop", "run limit reached");
      Stop(0);
      break;
    }
    if (EventDriven()) {
      dispatch = WaitForEvents(MillisecondsToNextDeadline(heartbeatMilliseconds_), true) || WorkDue();
      continue;
    }
    const uint64 spent = SteadyMilliseconds() - tickStart;
    const uint32 left = spent >= tickMilliseconds_ ? 0 : tickMilliseconds_ - static_cast<uint32>(spent);
    if (interactive_ && pump_) {
      Pump(left);
      if (running_) WaitForEvents(0, false);
    } else {
      WaitForEvents(static_cast<int>(left), false);
    }
  }
  return exitCode_;
}

}  // namespace hs
