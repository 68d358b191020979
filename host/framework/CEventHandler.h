#pragma once
// The base of event handlers.

#include "host/events/IEventHandler.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Consumes nothing: every event goes on to the next handler and then to the host's default.
class CEventHandler : public CPMUnknown<IEventHandler> {
public:
  explicit CEventHandler(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 KeyDown(const KeyEvent&) override { return kFalse; }
  bool16 KeyCmd(const KeyEvent&) override { return kFalse; }
  bool16 KeyUp(const KeyEvent&) override { return kFalse; }
};

}  // namespace hs
