#pragma once
// The host's main loop.

#include "host/base/HostTypes.h"
#include "host/events/EventLoop.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hs {

class Host;

// The widget toolkit's event pump: runs the toolkit's events for at most the milliseconds given.
// A toolkit that cannot report its descriptors uses it; the loop then slices time (see MainLoop).
using PlatformPump = std::function<void(uint32 millisecondsLeft)>;

// The widget toolkit's event sources, for a loop that sleeps until something happens. Every
// member is called on the main thread, each inside the host's plug-in call guard.
struct ToolkitEvents {
  // The descriptors the toolkit reads, asked before every wait (the set may change between waits).
  std::function<std::vector<int>()> descriptors;
  // Handles one of them that the wait found readable (or closed); must not block when nothing
  // more is there to read.
  std::function<void(int fd)> dispatch;
  // A stop signal came: end every modal loop the toolkit runs, answering as cancel (Cancel, No,
  // nothing chosen), and open no new one. May be empty.
  std::function<void()> cancelModal;
  // Sends the requests the toolkit keeps buffered for its display (a window it hid, a repaint) to
  // the display server; called before every wait of the loop, so that what a plug-in call changed
  // shows while the host sleeps (a dialog it closed goes from the screen). A toolkit whose windows
  // the loop paints draws their pending repaints here, and handles the events its connection has
  // already read (which its descriptors no longer show). May be empty.
  std::function<void()> flush;
};

// One dispatch: (1) the due idle tasks, (2) the commands scheduled before this step, (3) the
// pending global error, shown and cleared, (4) the queued host events, (5) the events of the host's
// own windows.
//
// Headless, Run repeats one dispatch per tick (default 5 ms); the rest of each tick is a wait on
// the stop descriptor, the process's nudge (WakeMainLoop) and the wait sources.
//
// Interactive, the loop waits on events and uses no processor time while nothing happens: after
// each dispatch it sleeps in poll() on the stop descriptor, the nudge, the host's own window
// connection (NativeWindows; its events, also those Xlib has already queued, are delivered by each
// dispatch), the toolkit's descriptors (SetToolkitEvents) and the wait sources (AddWaitSource),
// until one is readable or the next
// deadline comes: an idle task whose delay ends, a WakeAt time, the run limit, or the idle
// heartbeat (kHeartbeatMilliseconds after the last dispatch; tasks that asked for the next event
// cycle run then even when no event came). Whatever woke the loop is handled (toolkit descriptors
// through ToolkitEvents::dispatch, wait sources through their callbacks) and the next dispatch
// follows, unless only the toolkit's descriptors woke it and the host has nothing due (the
// toolkit's timers and repaints are the toolkit's work: a palette or a dialog on the screen does
// not run the idle tasks at the toolkit's pace). Only an interactive host with a time-slicing pump (SetPlatformPump) and no toolkit
// events keeps the older tick: a dispatch, the pump for the rest of the tick, then a look at the
// descriptors without waiting.
//
// The journal records an idle task's run on the loop's passes (top level and nested) only when it
// means something: the task's first run, a run whose result differs from the task's previous one,
// or a run due to a delay the task asked for (IdleTaskManager::RunIdleOnce with quiet set);
// RunDispatch called directly journals every run.
//
// The toolkit shares the main thread: while it holds the thread in a nested loop (a modal loop or a
// synchronous menu inside a plug-in call), its timer calls DispatchFromToolkit, which runs one
// nested dispatch when a dispatch is in progress further down the stack or when a toolkit call
// (pump or descriptor dispatch) has run longer than a tick, and something is due (an event, a
// nudge, a command, an idle task, the heartbeat): a waiting dialog costs a look at the sources per
// tick; at the top level it does nothing.
//
// A stop signal ends the loop wherever it is seen: at the top level, in a host modal loop
// (RunNestedIteration) or in a nested pass from the toolkit. Seen below the top level, the loop
// stops (IsRunning false), the toolkit is asked to end its modal loops (cancelModal) and host modal
// dialogs end with cancel; Run returns once control is back in it.
class MainLoop final : public EventLoop {
public:
  // The longest an interactive loop sleeps without an event before the next dispatch.
  static constexpr uint32 kHeartbeatMilliseconds = 1000;

  explicit MainLoop(Host& host) : host_(host) {}

  void RunDispatch();
  // Runs until stopped; returns the exit code of the stop.
  int Run();
  void Stop(int exitCode = 0) override;
  bool IsRunning() const override { return running_; }
  // A stop signal has been seen (the loop ends; modal loops answer cancel).
  bool StopSignalled() const override { return stopSignalled_; }

  // A plug-in asks the host to shut down in order and exit with the code; the reason, when given,
  // is the line the host prints on standard error when it exits. In interactive mode the request
  // is only journaled.
  void RequestQuit(int exitCode, const std::string& reason = {});
  std::optional<int> GetQuitRequest() const { return quitCode_; }
  const std::string& GetQuitReason() const { return quitReason_; }

  void SetTickMilliseconds(uint32 milliseconds) { tickMilliseconds_ = milliseconds; }
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  bool IsInteractive() const override { return interactive_; }
  void SetPlatformPump(PlatformPump pump) { pump_ = std::move(pump); }
  bool HasPlatformPump() const { return static_cast<bool>(pump_); }
  // The toolkit's descriptors (an empty `descriptors` removes them); they take the place of a pump.
  void SetToolkitEvents(ToolkitEvents events) { toolkit_ = std::move(events); }
  bool HasToolkitEvents() const { return static_cast<bool>(toolkit_.descriptors); }

  // Watches the descriptor for reading: whenever a wait of the loop (the top level, a host modal
  // loop) finds it readable or closed, onReadable runs on the main thread, inside the plug-in call
  // guard, before the next dispatch. onReadable must read what is there (the descriptor stays
  // readable otherwise, and the loop would spin). Adding a watched descriptor again replaces its
  // callback. Main thread only; may be called from inside a callback, its own included.
  void AddWaitSource(int fd, std::function<void()> onReadable);
  // The same, for a connection whose library reads ahead (Xlib queues events it read while waiting
  // for a reply, and the descriptor then shows nothing): `pending` is asked before every wait, and
  // when it answers true the wait does not sleep and onReadable runs as if the descriptor were
  // readable.
  void AddWaitSource(int fd, std::function<void()> onReadable, std::function<bool()> pending);
  // Stops watching the descriptor; nothing when it is not watched. A callback already picked by
  // the current wait for this descriptor is not run.
  void RemoveWaitSource(int fd);
  bool HasWaitSource(int fd) const { return waitSources_.count(fd) != 0; }

  // The loop's wait ends no later than at this time of the host clock (HostClock::NowMilliseconds)
  // and a dispatch runs then: for a repaint or a timer of a caller that has no descriptor. One-shot;
  // a time already past wakes the next wait at once. Main thread only (from another thread use
  // WakeMainLoop).
  void WakeAt(uint64 atMilliseconds);
  // Takes back one WakeAt of that time; nothing when none is pending.
  void CancelWakeAt(uint64 atMilliseconds);
  // Called on the main thread before every dispatch that is not nested in another (inside the
  // plug-in call guard): the host's own timed work, which asks for its time with WakeAt and so
  // wakes the loop only when it is due. An empty function removes it.
  void SetTurnObserver(std::function<void()> observer) { turnObserver_ = std::move(observer); }

  // The toolkit's timer: one nested dispatch when the toolkit holds the thread in a nested loop
  // (journaled "nested pass"), followed by a look without waiting at the stop descriptor, the
  // nudge and the wait sources (their callbacks run); true when it ran one. First it looks, without waiting, for a stop
  // signal (at any level: the toolkit may run a modal loop of its own).
  bool DispatchFromToolkit();
  // One iteration of a host modal loop (an interactive host dialog): a dispatch, then a wait as at
  // the top level (with a time-slicing pump: the pump for a tick). Returns at once when the loop
  // has been stopped.
  void RunNestedIteration() override;
  // Dispatches running on the stack (more than one during a nested pass).
  int GetDispatchDepth() const override { return dispatchDepth_; }
  // Run also stops (exit code 0) after this long.
  void SetRunLimit(std::optional<uint32> milliseconds) { runLimit_ = milliseconds; }
  // A readable descriptor stops the loop (the signal handler's self-pipe); -1 for none.
  void SetWakeDescriptor(int fd) { wakeFd_ = fd; }
  // For tests: the heartbeat's period instead of kHeartbeatMilliseconds, so that a test can tell a
  // wait its event ended from one the heartbeat ended.
  void SetHeartbeatMilliseconds(uint32 milliseconds) { heartbeatMilliseconds_ = milliseconds; }
  // For tests: while the file exists, idle tasks are called with the busy flag 0x02.
  void SetHoldIdleFile(std::optional<std::filesystem::path> file) { holdIdleFile_ = std::move(file); }
  // For tests: once the file exists, the next turn of the loop removes it and journals what the
  // host holds ("status: bosses=N databases=N objects=N documents=N undo-steps=N
  // journal-entries=N"), so that a long run can be checked for growth.
  void SetStatusRequestFile(std::optional<std::filesystem::path> file) { statusRequestFile_ = std::move(file); }

private:
  bool IdleHeld() const;
  // Whether a dispatch has something to do now: an event or a nudge waits, a command is
  // scheduled, an idle task or a wake time is due, or the idle heartbeat has come.
  bool WorkDue();
  void ReportStatusWhenAsked();
  void Dispatch(bool quiet);
  bool EventDriven() const;
  // Milliseconds until the next deadline (idle task, WakeAt, run limit, heartbeat); at most `cap`.
  int MillisecondsToNextDeadline(uint32 cap) const;
  // Polls every source for at most the milliseconds given (0: only looks) and handles what is ready;
  // true unless only the toolkit's descriptors woke it (the host's own sources, a pending input or a
  // deadline make it the host's turn).
  bool WaitForEvents(int milliseconds, bool withToolkit);
  void OnStopSignal();
  void CheckStopSignal();
  void Pump(uint32 millisecondsLeft);
  void DispatchToolkitDescriptor(int fd);

  Host& host_;
  bool running_ = false;
  bool stopSignalled_ = false;
  int exitCode_ = 0;
  std::optional<int> quitCode_;
  std::string quitReason_;
  uint32 tickMilliseconds_ = 5;
  uint32 heartbeatMilliseconds_ = kHeartbeatMilliseconds;
  bool interactive_ = false;
  PlatformPump pump_;
  ToolkitEvents toolkit_;
  int dispatchDepth_ = 0;
  // Whether the next nested iteration begins with a dispatch.
  bool nestedDispatchDue_ = true;
  bool pumping_ = false;
  uint64 pumpStartMs_ = 0;
  uint64 runStartMs_ = 0;
  uint64 lastDispatchMs_ = 0;
  std::optional<uint32> runLimit_;
  int wakeFd_ = -1;
  std::optional<std::filesystem::path> holdIdleFile_;
  std::optional<std::filesystem::path> statusRequestFile_;
  struct WaitSource {
    std::function<void()> onReadable;
    std::function<bool()> pending;
  };
  std::map<int, WaitSource> waitSources_;
  std::multiset<uint64> wakeTimes_;
  std::function<void()> turnObserver_;
};

// For the UI plug-in: registers the widget toolkit's time-slicing event pump (an empty function
// removes it).
void SetPlatformPump(PlatformPump pump);
// For the UI plug-in: registers the widget toolkit's descriptors (empty members remove them).
void SetToolkitEvents(ToolkitEvents events);
// For the UI plug-in's toolkit timer (one tick): see MainLoop::DispatchFromToolkit. Does nothing
// without a running host.
void DispatchFromToolkit();
// For plug-ins: true once the running host has seen a stop signal (a modal loop about to open
// answers cancel instead). False without a host.
bool HostStopSignalled();
// For the UI plug-in's modal loops, on the main thread: whether the running host can wait for
// them (it is interactive and waits on the toolkit's descriptors); false without a host.
bool CanWaitInNestedLoop();
// Runs the host's nested iterations (a dispatch, then a sleep on every source, the toolkit's
// descriptors among them, as the top level sleeps) until `finished` answers true: a dialog waiting
// for the user costs nothing. False when a stop signal ended the wait first, or the host cannot
// wait (CanWaitInNestedLoop).
bool WaitInNestedLoop(const std::function<bool()>& finished);
// For plug-ins, on the main thread: asks the host to quit with the exit code and, optionally, the
// reason it prints (see MainLoop::RequestQuit).
void RequestQuit(int exitCode, const std::string& reason = {});

}  // namespace hs
