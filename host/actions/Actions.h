#pragma once
// The host's menu actions: performing them and refreshing their states through the components
// the resource tables name.

#include "host/actions/ActionStateList.h"
#include "host/base/HostIDs.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class IActionComponent;
struct ActionDefinition;

// Registered actions are those the loaded modules' resource tables declare. A refresh asks the
// suppressed-UI providers first: a suppressed action is not passed to its component and reads as
// suppressed (state disabled). The others start from the host's state (enabled, or the preset
// state) and the component changes what it sets; entries of one component are refreshed in one
// call, in the order asked. Every call into a component is journaled ("action").
class Actions {
public:
  struct Result {
    ActionID action;
    int16 state = kActionEnabled;
    // The menu text the component set, translated; empty when it set none.
    std::string text;
    bool suppressed = false;
    bool operator==(const Result&) const = default;
  };

  Actions() = default;
  ~Actions();
  Actions(const Actions&) = delete;
  Actions& operator=(const Actions&) = delete;

  // The running host's actions (test API).
  static std::vector<Result> Refresh(const std::vector<ActionID>& actions);
  // False when the action is not registered, suppressed, or its component cannot be made.
  static bool Perform(ActionID action);
  // The state the host holds for the action before a refresh.
  static void Preset(ActionID action, int16 state);

  std::vector<Result> RefreshStates(const std::vector<ActionID>& actions);
  bool PerformAction(ActionID action);
  void SetHostState(ActionID action, int16 state) { hostStates_[action] = state; }
  // Releases the components (the session is closing).
  void Clear();

private:
  // The component class that handles the action, if a loaded module declares it.
  static const ActionDefinition* FindDefinition(ActionID action);
  IActionComponent* Component(ClassID componentClass);

  std::map<ActionID, int16> hostStates_;
  std::map<ClassID, IActionComponent*> components_;
};

}  // namespace hs
