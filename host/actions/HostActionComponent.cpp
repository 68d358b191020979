// The host's own action component (class 0x180A): it records the refreshes a plug-in's component
// hands over to it for the host's action 0x1814.

#include "host/actions/ActionStateList.h"
#include "host/actions/IActionComponent.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/session/IActiveContext.h"

#include <string>

namespace hs {

namespace {

class HostActionComponent final : public CPMUnknown<IActionComponent> {
public:
  explicit HostActionComponent(IPMUnknown* boss) : CPMUnknown(boss) {}

  void RefreshActionStates(IActiveContext* context, ActionStateList* list, IPMUnknown*, IPMUnknown*) override {
    std::string text = "host component refresh";
    for (int32 i = 0; list && i < list->Length(); ++i) text += " " + ToHex(list->GetNthAction(i));
    text += context && context->GetContextDocument() ? " with a front document" : " without a front document";
    Journal::Write("action", text);
  }
  void PerformAction(IActiveContext*, ActionID action, IPMUnknown*, IPMUnknown*) override {
    Journal::Write("action", "host component perform " + ToHex(action));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HostActionComponent, kHostActionComponentImpl);

}  // namespace hs
