// The host's providers of the start-up and shut-down, error-string, command-interceptor,
// conversion, text-command hook and suppressed-UI services, which plug-ins bind on their own provider bosses beside the service's
// interface.

#include "host/actions/ActionIDs.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/text/TextHookIDs.h"

namespace hs {

namespace {

template <uint32 Service>
class HostServiceProvider final : public CServiceProvider {
public:
  explicit HostServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return ServiceID(Service); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kStartupShutdownService.Get()>, kStartupShutdownProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kErrorStringService.Get()>, kErrorStringProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kCommandInterceptorService.Get()>, kCommandInterceptorProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kConversionService.Get()>, kConversionServiceProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kTextCommandPreProcessService.Get()>, kTextCommandPreProcessProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kTextCommandPostProcessService.Get()>, kTextCommandPostProcessProviderImpl);
HS_REGISTER_IMPLEMENTATION(HostServiceProvider<kSuppressedUIService.Get()>, kSuppressedUIProviderImpl);

}  // namespace hs
