#pragma once
// The main thread kept by work the user waits on: what keeps the windows drawn and tells of the work.

#include "host/base/HostTypes.h"

#include <chrono>
#include <functional>
#include <string>

namespace hs {

class TaskProgressBar;

// While one lives, the main thread is kept by work the user waits on (a plug-in's server call),
// which calls Tick every few milliseconds. Work shorter than kQuiet is left alone (what the user
// does meanwhile is read after it, as ever); from then on each tick:
// - the progress bars alive show their windows once their delay passed, are repainted and read
//   their own input; when none was alive at the start, the scope opens a waiting bar of its own
//   (one task, the title and the status), whose window opens once the work has taken the bars'
//   delay (300 ms from the scope's start);
// - the host's windows get their exposures (NativeWindows::DispatchWhileBusy): the work blocks
//   input, not drawing. Until the busy state shows (the bars' delay, or at once when a bar was
//   already shown) the input they read is held and delivered after the work, since the user has
//   seen no sign of it; from then on it is dropped;
// - once the busy state shows, the toolkit's hooks run (begin at that tick, tick at each, end
//   with the scope), through which a plug-in's widget toolkit keeps its windows drawn and blocks
//   their input as well (until then its events wait for the work's end, its input with them).
// The scope's age is read from the host's clock (HostClock), which tests may set. Idle tasks,
// scheduled commands and host events wait for the work's end as before. Scopes may nest. Main
// thread only; not copyable.
class BusyScope {
public:
  struct ToolkitHooks {
    std::function<void()> begin;
    std::function<void()> tick;
    std::function<void()> end;
  };

  // Work shorter than this shows no bar (nor journals one) and blocks no input.
  static constexpr std::chrono::milliseconds kQuiet{100};

  BusyScope(std::string title, std::string status);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  void Tick();

  // The toolkit's hooks (empty members: none). Set by the plug-in that runs the toolkit at its
  // load, removed at its unload; main thread.
  static void SetToolkitHooks(ToolkitHooks hooks);

private:
  std::string title_;
  std::string status_;
  std::chrono::steady_clock::time_point start_;
  // The start on the host's clock (milliseconds).
  uint64 startMs_ = 0;
  bool othersShown_ = false;
  TaskProgressBar* waitingBar_ = nullptr;
  bool begun_ = false;
};

}  // namespace hs
