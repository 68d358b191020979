// The host's provider of the start-up and shut-down service, for plug-ins to bind on their provider bosses.

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class StartupShutdownProvider final : public CServiceProvider {
public:
  explicit StartupShutdownProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kStartupShutdownService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StartupShutdownProvider, kStartupShutdownProviderImpl);

}  // namespace hs
