#pragma once
// A handler of the application's events.

#include "host/events/EventIDs.h"
#include "host/events/KeyEvent.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Each call answers true when the handler consumed the event; the host then neither asks the
// other handlers nor runs its own default.
class IEventHandler : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IEVENTHANDLER;

  virtual bool16 KeyDown(const KeyEvent& event) = 0;
  // A key pressed with the command modifier.
  virtual bool16 KeyCmd(const KeyEvent& event) = 0;
  virtual bool16 KeyUp(const KeyEvent& event) = 0;
};

}  // namespace hs
