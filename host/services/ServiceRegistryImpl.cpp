// The service registry interface (0x120) on the host session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/journal/PlugInCall.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/services/ServiceRegistry.h"

namespace hs {

namespace {

// Answers service lookups by asking the running ServiceRegistry afresh on every call, so nothing
// is cached here. Each provider found is handed out through QueryInterface for IID_IBOSS, which
// gives the caller its own reference, whereas FindProviders adds none. A registry must be running
// whenever one of the methods is called.
class ServiceRegistryImpl final : public CPMUnknown<IK2ServiceRegistry> {
public:
  explicit ServiceRegistryImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetServiceProviderCount(ServiceID service) override {
    return static_cast<int32>(ServiceRegistry::Running()->FindProviders(service).size());
  }

  IPMUnknown* QueryNthServiceProvider(ServiceID service, int32 n) override {
    auto providers = ServiceRegistry::Running()->FindProviders(service);
    // n counts from zero in registration order: with two providers, 0 and 1 are answered, while -1
    // and 2 give null.
    if (n < 0 || static_cast<std::size_t>(n) >= providers.size()) return nullptr;
    return providers[static_cast<std::size_t>(n)]->QueryInterface(IID_IBOSS);
  }

  IPMUnknown* QueryDefaultServiceProvider(ServiceID service) override {
    auto providers = ServiceRegistry::Running()->FindProviders(service);
    for (IPMUnknown* provider : providers) {
      InterfacePtr<IK2ServiceProvider> description(provider, IID_IK2SERVICEPROVIDER);
      bool16 isDefault = kFalse;
      // isDefault stays kFalse unless the guarded call assigns it, so a provider that gives no
      // answer is passed over.
      if (description) CallPlugIn("IK2ServiceProvider::IsDefaultServiceProvider", [&] { isDefault = description->IsDefaultServiceProvider(); });
      if (isDefault) return provider->QueryInterface(IID_IBOSS);
    }
    // With no declared default, the provider registered first is used; null here means an empty
    // list.
    return providers.empty() ? nullptr : providers.front()->QueryInterface(IID_IBOSS);
  }

  IPMUnknown* QueryServiceProviderByClassID(ServiceID service, ClassID boss) override {
    for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(service)) {
      if (GetClass(provider) == boss) return provider->QueryInterface(IID_IBOSS);
    }
    return nullptr;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ServiceRegistryImpl, kServiceRegistryImpl);

}  // namespace hs
