// The interface-scaling preference of the session workspace.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/base/HostSettings.h"
#include "host/session/IInterfaceScalingPrefs.h"

namespace hs {

namespace {

// Passes on the scaling value of the running host's settings. It is read at each call and not
// stored here, so host settings must be in place before GetScaling is called.
class InterfaceScalingPrefs final : public CPMUnknown<IInterfaceScalingPrefs> {
public:
  explicit InterfaceScalingPrefs(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetScaling() const override { return HostSettings::Running()->interfaceScaling; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(InterfaceScalingPrefs, kInterfaceScalingPrefsImpl);

}  // namespace hs
