// The application interface of the host's application boss.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/base/HostSettings.h"
#include "host/session/IApplication.h"

namespace hs {

namespace {

class ApplicationImpl final : public CPMUnknown<IApplication> {
public:
  explicit ApplicationImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  uint64 GetMainWindowHandle() const override { return HostSettings::Running()->mainWindowHandle; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ApplicationImpl, kApplicationImpl);

}  // namespace hs
