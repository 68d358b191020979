// The host's provider of the command-interceptor service, for plug-ins to bind on their provider bosses.

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class CommandInterceptorProvider final : public CServiceProvider {
public:
  explicit CommandInterceptorProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kCommandInterceptorService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CommandInterceptorProvider, kCommandInterceptorProviderImpl);

}  // namespace hs
