#pragma once
// The queue that hands engine commands from the connection threads to the host's main thread.

#include <cstdint>
#include <deque>
#include <mutex>

#include "common/VyModuleState.h"

class SoapCommandEng;

/**
    First-in-first-out list of engine commands waiting for the main thread, guarded by one mutex
    that is held only inside `Push`, `Pop`, `HasWaiting` and `Close`; there is no condition variable:
    the main thread takes commands with `Pop` on its idle passes, `Push` wakes the host's main loop
    so that pass comes at once, and each waiter blocks on its command's done signal.
    Commands are not owned: each stays with the handler that pushed it, which waits for it.

    Once closed, the queue answers every command instead of keeping it: its response gets the error
    (36, "Engine stopping"), its run status stays 0 and its waiter is released. A command already
    popped is not affected. Any thread. Not copyable.
*/
class ZelEngineCommangManager final : private VyForgettable
{
public:
  /// The process-wide queue, created on first use and never destroyed (usable during exit); what the
  /// module keeps is forgotten (VyModuleState) with it open, empty and its numbering from the start.
  static ZelEngineCommangManager& GetInstance();

  ZelEngineCommangManager() = default;
  ZelEngineCommangManager(const ZelEngineCommangManager&) = delete;
  ZelEngineCommangManager& operator=(const ZelEngineCommangManager&) = delete;

  /// Appends the command at the back, stamps its queue number and wakes the host's main loop;
  /// after `Close` answers it at once.
  void Push(SoapCommandEng* command);
  /// Removes and returns the front command; null when the queue is empty.
  SoapCommandEng* Pop();
  /// True while a command waits.
  bool HasWaiting();
  /// Answers and releases every waiting command and refuses later ones.
  void Close();

private:
  void Forget() override;
  static void AnswerStopped(SoapCommandEng& command);

  std::mutex mutex_;
  std::deque<SoapCommandEng*> queue_;
  std::uint64_t pushed_ = 0;
  bool closed_ = false;
};
