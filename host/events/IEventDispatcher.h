#pragma once
// The application's event dispatcher.

#include "host/events/EventIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IEventHandler;

// On the application boss. The dispatcher holds a reference to each added handler until it is
// removed (or the session closes). Handlers are asked most recently added first.
class IEventDispatcher : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IEVENTDISPATCHER;

  virtual void AddEventHandler(IEventHandler* handler) = 0;
  virtual void RemoveEventHandler(IEventHandler* handler) = 0;
};

}  // namespace hs
