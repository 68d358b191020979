// A workspace option switch of the session workspace.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/session/IWorkspaceOptions.h"

namespace hs {

namespace {

// Stores a switch in memory and journals each call of SetOption, even one that repeats the current
// value. GetOption returns what was last set.
class WorkspaceOptions final : public CPMUnknown<IWorkspaceOptions> {
public:
  explicit WorkspaceOptions(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetOption(bool16 on) override {
    on_ = on;
    Journal::Write("workspace", on ? "option on" : "option off");
  }
  bool16 GetOption() const override { return on_; }

private:
  // The option counts as on until SetOption is first called.
  bool16 on_ = kTrue;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(WorkspaceOptions, kWorkspaceOptionsImpl);

}  // namespace hs
