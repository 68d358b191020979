#pragma once
// A handler of draw events.

#include "host/drawing/DrawIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

struct DrawEventData;

// The messages a handler takes: it registers for them when the host made it.
class IDrawEventDispatcher {
public:
  virtual ~IDrawEventDispatcher() = default;
  // Slot 3.
  virtual void RegisterHandler(DrawMessageID message, class IDrawEventHandler* handler, int32 priority) = 0;
  // Slot 4.
  virtual void UnRegisterHandler(DrawMessageID message, class IDrawEventHandler* handler) = 0;
};

class IDrawEventHandler : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDRAWEVENTHANDLER;

  virtual void RegisterMessages(IDrawEventDispatcher* dispatcher) = 0;
  virtual void UnRegisterMessages(IDrawEventDispatcher* dispatcher) = 0;
  // True when the handler has drawn the object itself (the host then skips its own drawing of
  // it); false lets the drawing go on.
  virtual bool16 HandleDrawEvent(DrawMessageID message, DrawEventData* data) = 0;
};

}  // namespace hs
