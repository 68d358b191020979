#pragma once
// The scripted answers of the host's modal alerts.

#include "host/base/HostTypes.h"

#include <deque>

namespace hs {

// The host never blocks on an alert: each modal alert takes the next scripted answer, or its
// default button when none is queued. Answers are 1-based button numbers.
class AlertScript {
public:
  void PushAnswer(int16 button) { answers_.push_back(button); }
  // The next answer (removed from the queue), or the default button.
  int16 NextAnswer(int16 defaultButton);
  std::size_t PendingAnswers() const { return answers_.size(); }

private:
  std::deque<int16> answers_;
};

}  // namespace hs
