#pragma once
// The host's service providers by service ID.

#include "host/base/HostIDs.h"
#include "host/plugins/PlugInResources.h"

#include <vector>

namespace hs {

class IPMUnknown;

// Provider bosses are made (and asked for their service IDs) the first time services are looked
// up, and held until the session closes. A provider whose boss cannot be made, or that lacks
// IK2ServiceProvider, is journaled and skipped.
class ServiceRegistry {
public:
  // The running host's service registry, or null while no host runs; the host sets it for its lifetime.
  static ServiceRegistry* Running();
  static void SetRunning(ServiceRegistry* running);

  ~ServiceRegistry();

  void Add(const std::vector<ServiceProviderDefinition>& providers, int owner);
  void RemoveOwner(int owner);
  // The provider bosses of the service, in registration order; no references added.
  std::vector<IPMUnknown*> FindProviders(ServiceID service);
  // The module of a provider boss, or -1.
  int OwnerOf(const IPMUnknown* provider) const;
  // Releases every provider boss; the definitions stay.
  void Clear();

private:
  struct Provider {
    ClassID boss;
    int owner;
    bool made = false;
    IPMUnknown* instance = nullptr;
    std::vector<ServiceID> services;
  };
  void Make(Provider& provider);

  std::vector<Provider> providers_;
};

}  // namespace hs
