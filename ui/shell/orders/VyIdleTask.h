#pragma once
// The UI plug-in's idle task: the main thread's share of work other threads and the model leave.

#include <chrono>
#include <functional>

#include "host/framework/CIdleTask.h"

class KelOrdenManager;

/**
    Installed on the host session by start-up (delay 0) and removed by shut-down. Each call while
    the host is not busy runs one pass: follow the host's interface brightness, autosave open system
    documents every `ZelLoginData::GetAutoSaveMinutes` whole minutes, tell the user about an attempt
    to link frames of different editorial items, the tag tasks, at most one check-in message (offer
    to merge an older open page document), at most one queued order, then, outside the busy guard,
    a pending local login and the kill-user message. The operations of the subsystems above the
    shell are reached through `OrderHooks`.

    Main thread only. The busy flag keeps a nested call (a modal dialog inside the pass) from running
    the guarded steps a second time.
*/
class VyIdleTask final : public hs::CIdleTask
{
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  /// One autosave round over the open documents.
  using SaveRound = std::function<void()>;

  static constexpr const char* kTaskName = "0x186200kVyIdleTaskKey";

  /// The host's constructor: the plug-in's queue and the steady clock.
  explicit VyIdleTask(hs::IPMUnknown* boss);
  /// Tests: another queue, a clock they step and, when given, their own autosave round.
  VyIdleTask(hs::IPMUnknown* boss, KelOrdenManager& queue, Clock clock, SaveRound saveRound = {});
  ~VyIdleTask() override;

  /// kOnFlagChange when a busy flag (mask 0x1E) is set, doing nothing; otherwise kNextEventCycle,
  /// after the pass (skipped when one is already running further down the stack).
  hs::uint32 RunTask(hs::uint32 appFlags, hs::IdleTimer* timeCheck) override;
  const char* TaskName() override { return kTaskName; }

 private:
  void Autosave();
  static void SaveSystemDocuments();
  void CheckinMessage();
  void RunOneOrder();
  void KillUserMessage();

  KelOrdenManager& queue_;
  Clock clock_;
  SaveRound saveRound_;
  std::chrono::steady_clock::time_point lastAutosave_;
  bool busy_ = false;
};
