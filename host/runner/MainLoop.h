#pragma once
// The host's main loop.

#include "host/base/HostTypes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hs {

class Host;

// One dispatch: (1) the due idle tasks, (2) the commands scheduled before this step, (3) the
// pending global error, shown and cleared. Run repeats dispatches at a fixed tick (default 5 ms;
// nothing wakes the loop earlier but a signal on the wake descriptor) and, in interactive mode,
// calls the platform pump of the widget toolkit each iteration, until Stop or a quit request.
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
  void SetPlatformPump(std::function<void()> pump) { pump_ = std::move(pump); }
  // Run also stops (exit code 0) after this long.
  void SetRunLimit(std::optional<uint32> milliseconds) { runLimit_ = milliseconds; }
  // A readable descriptor stops the loop (the signal handler's self-pipe); -1 for none.
  void SetWakeDescriptor(int fd) { wakeFd_ = fd; }
  // For tests: while the file exists, idle tasks are called with the busy flag 0x02.
  void SetHoldIdleFile(std::optional<std::filesystem::path> file) { holdIdleFile_ = std::move(file); }

private:
  bool IdleHeld() const;
  void WaitTick();

  Host& host_;
  bool running_ = false;
  int exitCode_ = 0;
  std::optional<int> quitCode_;
  std::string quitReason_;
  uint32 tickMilliseconds_ = 5;
  bool interactive_ = false;
  std::function<void()> pump_;
  std::optional<uint32> runLimit_;
  int wakeFd_ = -1;
  std::optional<std::filesystem::path> holdIdleFile_;
};

// For the UI plug-in: registers the widget toolkit's event pump (an empty function removes it).
void SetPlatformPump(std::function<void()> pump);
// For plug-ins, on the main thread: asks the host to quit with the exit code and, optionally, the
// reason it prints (see MainLoop::RequestQuit).
void RequestQuit(int exitCode, const std::string& reason = {});

}  // namespace hs
