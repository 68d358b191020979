#pragma once
// The host's main loop.

#include "host/base/HostTypes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hs {

class Host;

// The widget toolkit's event pump: runs the toolkit's events for at most the milliseconds given.
using PlatformPump = std::function<void(uint32 millisecondsLeft)>;

// One dispatch: (1) the due idle tasks, (2) the commands scheduled before this step, (3) the
// pending global error, shown and cleared. Run repeats one dispatch per tick (default 5 ms) until
// Stop or a quit request. Headless, or without a platform pump, the rest of each tick is a wait on
// the wake descriptor and on the process's nudge (WakeMainLoop): a signal on the first stops the
// loop, a nudge ends the wait so the next dispatch runs at once. Interactive with a pump, the pump
// runs for the rest of the tick and both are then polled without waiting.
//
// The toolkit shares the main thread: while it holds the thread in a nested loop (a modal loop or a
// synchronous menu inside a plug-in call), its timer calls DispatchFromToolkit, which runs one
// nested dispatch when a dispatch is in progress further down the stack or when the pump call has
// run longer than a tick; at the top level it does nothing. A stop signal seen during a nested loop
// is acted on once control is back in Run.
class MainLoop {
public:
  explicit MainLoop(Host& host) : host_(host) {}

  void RunDispatch();
  // Runs until stopped; returns the exit code of the stop.
  int Run();
  void Stop(int exitCode = 0);
  bool IsRunning() const { return running_; }

  // A plug-in asks the host to shut down in order and exit with the code; the reason, when given,
  // is the line the host prints on standard error when it exits. In interactive mode the request
  // is only journaled.
  void RequestQuit(int exitCode, const std::string& reason = {});
  std::optional<int> GetQuitRequest() const { return quitCode_; }
  const std::string& GetQuitReason() const { return quitReason_; }

  void SetTickMilliseconds(uint32 milliseconds) { tickMilliseconds_ = milliseconds; }
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  bool IsInteractive() const { return interactive_; }
  void SetPlatformPump(PlatformPump pump) { pump_ = std::move(pump); }
  bool HasPlatformPump() const { return static_cast<bool>(pump_); }
  // The toolkit's timer: one nested dispatch when the toolkit holds the thread in a nested loop
  // (journaled "nested pass"); true when it ran one.
  bool DispatchFromToolkit();
  // One iteration of a host modal loop (an interactive host dialog): a dispatch, then the pump for
  // a tick (or a tick's wait without one). The wake descriptor is left for the top level.
  void RunNestedIteration();
  // Dispatches running on the stack (more than one during a nested pass).
  int GetDispatchDepth() const { return dispatchDepth_; }
  // Run also stops (exit code 0) after this long.
  void SetRunLimit(std::optional<uint32> milliseconds) { runLimit_ = milliseconds; }
  // A readable descriptor stops the loop (the signal handler's self-pipe); -1 for none.
  void SetWakeDescriptor(int fd) { wakeFd_ = fd; }
  // For tests: while the file exists, idle tasks are called with the busy flag 0x02.
  void SetHoldIdleFile(std::optional<std::filesystem::path> file) { holdIdleFile_ = std::move(file); }

private:
  bool IdleHeld() const;
  void WaitTick(int milliseconds);
  void Pump(uint32 millisecondsLeft);

  Host& host_;
  bool running_ = false;
  int exitCode_ = 0;
  std::optional<int> quitCode_;
  std::string quitReason_;
  uint32 tickMilliseconds_ = 5;
  bool interactive_ = false;
  PlatformPump pump_;
  int dispatchDepth_ = 0;
  bool pumping_ = false;
  uint64 pumpStartMs_ = 0;
  std::optional<uint32> runLimit_;
  int wakeFd_ = -1;
  std::optional<std::filesystem::path> holdIdleFile_;
};

// For the UI plug-in: registers the widget toolkit's event pump (an empty function removes it).
void SetPlatformPump(PlatformPump pump);
// For the UI plug-in's toolkit timer (one tick): see MainLoop::DispatchFromToolkit. Does nothing
// without a running host.
void DispatchFromToolkit();
// Any thread: ends the main loop's current wait between dispatches, or the next one, so the next
// dispatch runs at once (for work handed over by another thread). Never blocks; harmless when no
// loop runs.
void WakeMainLoop();
// For plug-ins, on the main thread: asks the host to quit with the exit code and, optionally, the
// reason it prints (see MainLoop::RequestQuit).
void RequestQuit(int exitCode, const std::string& reason = {});

}  // namespace hs
