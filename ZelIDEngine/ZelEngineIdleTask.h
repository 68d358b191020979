#pragma once
// The host idle task that runs queued engine commands on the main thread.

#include "host/framework/CIdleTask.h"

class SoapCommandEng;

/**
    Each idle call first gives the text update manager its periodic flush and the place processor
    its pending work, then takes one command from ZelEngineCommangManager and runs it: `Execute`,
    the tidy-up (in engine mode the first fetcher's documents given back, then the second
    fetcher's documents closed, then `Cleanup`), then the command's done signal; while more wait it wakes the host's main loop, so the
    next pass comes at once. A failure of either becomes the response's error reply
    (mError, mInfo and an ERROR log line); nothing escapes to the host, and the done signal and the
    end of busy follow whatever happened.

    Main thread only. Installed on the session under the engine idle task's interface ID, in
    engine and interactive mode alike. While a command runs the task is busy: an idle call that
    arrives then (a nested pass of the host) returns at once, so a second command never starts
    inside the first.
*/
class ZelEngineIdleTask final : public hs::CIdleTask
{
public:
  /// The interface ID under which the session holds the task (an IIdleTask).
  static constexpr hs::PMIID kSessionIID{0xC1A2B};

  explicit ZelEngineIdleTask(hs::IPMUnknown* boss);

  /// kOnFlagChange while any busy flag (0x02, 0x04, 0x08, 0x10) is set, doing nothing; otherwise
  /// kNextEventCycle, after the periodic turns and one command when the task is not busy.
  hs::uint32 RunTask(hs::uint32 appFlags, hs::IdleTimer* timeCheck) override;
  const char* TaskName() override { return "Engine idle task"; }

private:
  void Run(SoapCommandEng& command);

  bool busy_ = false;
};
