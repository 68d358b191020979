// The host's provider of the error-string service, for plug-ins to bind on their provider bosses.

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class ErrorStringProvider final : public CServiceProvider {
public:
  explicit ErrorStringProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kErrorStringService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ErrorStringProvider, kErrorStringProviderImpl);

}  // namespace hs
