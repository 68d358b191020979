/*
 * Keeps the service providers of the loaded modules and finds those that offer a given service.
 * Adding a provider only records its boss class and owner; the first lookup creates the instances
 * and asks each for its service IDs, which are then kept. The registry holds one reference per
 * instance until the owner is removed or the registry is cleared.
 */
#include "host/services/ServiceRegistry.h"

#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/services/IK2ServiceProvider.h"

#include <algorithm>

namespace hs {

ServiceRegistry::~ServiceRegistry() { Clear(); }

void ServiceRegistry::Add(const std::vector<ServiceProviderDefinition>& providers, int owner) {
  for (const ServiceProviderDefinition& definition : providers) providers_.push_back({definition.boss, owner, false, nullptr, {}});
}

void ServiceRegistry::RemoveOwner(int owner) {
  // The instances are bare pointers, so erasing an entry releases nothing; the references must go
  // first.
  for (Provider& provider : providers_) {
    if (provider.owner == owner && provider.instance) provider.instance->Release();
  }
  std::erase_if(providers_, [owner](const Provider& p) { return p.owner == owner; });
}

void ServiceRegistry::Make(Provider& provider) {
  // Set before anything can fail, so a provider that cannot be created or lacks the interface is
  // not tried again on every lookup.
  provider.made = true;
  provider.instance = CreateObject(provider.boss, IID_IBOSS);
  InterfacePtr<IK2ServiceProvider> service(provider.instance, IID_IK2SERVICEPROVIDER);
  // The instance is kept with an empty service list, so no lookup returns it.
  if (!service) {
    Journal::Write("service", "provider " + ToHex(provider.boss) + " has no service provider interface");
    return;
  }
  CallPlugIn("IK2ServiceProvider", [&] {
    if (service->HasMultipleIDs()) {
      service->GetServiceIDs(provider.services);
    } else {
      provider.services.push_back(service->GetServiceID());
    }
  });
}

// The returned pointers carry no added reference; they hold only while the registry keeps the
// providers.
std::vector<IPMUnknown*> ServiceRegistry::FindProviders(ServiceID service) {
  std::vector<IPMUnknown*> found;
  for (std::size_t i = 0; i < providers_.size(); ++i) {
    // A provider's services are unknown until it is asked, so a lookup for one service makes every
    // provider not yet made.
    if (!providers_[i].made) Make(providers_[i]);
    const Provider& provider = providers_[i];
    if (provider.instance &&
        std::find(provider.services.begin(), provider.services.end(), service) != provider.services.end())
      found.push_back(provider.instance);
  }
  return found;
}

int ServiceRegistry::OwnerOf(const IPMUnknown* instance) const {
  for (const Provider& provider : providers_) {
    if (provider.instance == instance) return provider.owner;
  }
  // Owner for an instance that is not among the providers.
  return -1;
}

// Entries stay registered but return to their unmade state, so a later lookup creates them afresh.
void ServiceRegistry::Clear() {
  for (Provider& provider : providers_) {
    if (provider.instance) provider.instance->Release();
    provider.instance = nullptr;
    provider.made = false;
    // GetServiceIDs appends, so IDs left here would appear twice after the provider is made again.
    provider.services.clear();
  }
}

namespace {
ServiceRegistry* gRunningServiceRegistry = nullptr;
}  // namespace

ServiceRegistry* ServiceRegistry::Running() { return gRunningServiceRegistry; }

// Stores the pointer without taking ownership; the caller must reset it before that registry is
// destroyed.
void ServiceRegistry::SetRunning(ServiceRegistry* running) { gRunningServiceRegistry = running; }

}  // namespace hs
