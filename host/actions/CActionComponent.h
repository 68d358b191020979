#pragma once
// The base of action components.

#include "host/actions/IActionComponent.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Performs nothing and leaves every state as the host set it.
class CActionComponent : public CPMUnknown<IActionComponent> {
public:
  explicit CActionComponent(IPMUnknown* boss) : CPMUnknown(boss) {}

  void RefreshActionStates(IActiveContext*, ActionStateList*, IPMUnknown*, IPMUnknown*) override {}
  void PerformAction(IActiveContext*, ActionID, IPMUnknown*, IPMUnknown*) override {}
};

}  // namespace hs
