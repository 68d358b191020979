#pragma once
// The scripted answers of the host's modal alerts.

#include "host/base/HostTypes.h"

#include <deque>

namespace hs {

// Scripted answers come first: each modal alert takes the next one queued; without one, a headless
// host answers with the default button (an interactive one asks in a window, see CAlert). Answers
// are 1-based button numbers.
class AlertScript {
public:
  // The running host's alert script, or null while no host runs; the host sets it for its lifetime.
  static AlertScript* Running();
  static void SetRunning(AlertScript* running);

  void PushAnswer(int16 button) { answers_.push_back(button); }
  // The next answer (removed from the queue), or the default button.
  int16 NextAnswer(int16 defaultButton);
  std::size_t PendingAnswers() const { return answers_.size(); }

private:
  std::deque<int16> answers_;
};

}  // namespace hs
