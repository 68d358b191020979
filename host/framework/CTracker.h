#pragma once
// The base of trackers.

#include "host/events/KeyEvent.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Journal.h"
#include "host/tools/ITracker.h"

#include <string>

namespace hs {

// Keeps the modifier state; handles every press and does nothing with it.
class CTracker : public CPMUnknown<ITracker> {
public:
  explicit CTracker(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetModifiers(uint32 modifiers) override { modifiers_ = modifiers; }
  bool16 BeginTracking(const PMPoint&) override { return kTrue; }
  void ContinueTracking(const PMPoint&, bool16) override {}
  void EndTracking(const PMPoint&) override {}
  void AbortTracking() override {}

protected:
  bool IsShiftDown() const { return (modifiers_ & kShiftModifier) != 0; }
  bool IsOptionDown() const { return (modifiers_ & kOptionModifier) != 0; }
  bool IsSpaceDown() const { return (modifiers_ & kSpaceModifier) != 0; }
  // The host's cursor of the ID (recorded: "tracker": "cursor <id>").
  void SetCursor(int32 cursorID) { Journal::Write("tracker", "cursor " + std::to_string(cursorID)); }

private:
  uint32 modifiers_ = 0;
};

}  // namespace hs
