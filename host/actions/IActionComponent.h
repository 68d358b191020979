#pragma once
// The component that performs a module's menu actions and refreshes their states.

#include "host/actions/ActionIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ActionStateList;
class IActiveContext;

// The host creates one component per component class (when it first needs it) and keeps it for
// the session. The context's GetContextDocument is the front document, or null when none is open.
// The last two arguments are the host's (menu widget and view); the stand-in passes null.
class IActionComponent : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IACTIONCOMPONENT;

  // Slot 3: writes the state (and perhaps the menu text) of the entries it handles.
  virtual void RefreshActionStates(IActiveContext* context, ActionStateList* list, IPMUnknown* widget,
                                   IPMUnknown* view) = 0;
  // Slot 4.
  virtual void PerformAction(IActiveContext* context, ActionID action, IPMUnknown* widget, IPMUnknown* view) = 0;
};

}  // namespace hs
