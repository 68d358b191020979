/*
 * Hands out queued answers first in, first out, and keeps one global pointer to the running
 * script, which it does not own.
 */
#include "host/alerts/AlertScript.h"

namespace hs {

int16 AlertScript::NextAnswer(int16 defaultButton) {
  if (answers_.empty()) return defaultButton;
  int16 answer = answers_.front();
  answers_.pop_front();
  return answer;
}

namespace {
AlertScript* gRunningAlertScript = nullptr;
}  // namespace

AlertScript* AlertScript::Running() { return gRunningAlertScript; }

void AlertScript::SetRunning(AlertScript* running) { gRunningAlertScript = running; }

}  // namespace hs
