#pragma once
// The host's registry of service providers.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IK2ServiceProvider;

// On the session (0x120). Providers come in registration order: plug-in load order, then the
// order of each plug-in's resources. Query results carry a reference for the caller.
class IK2ServiceRegistry : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IK2SERVICEREGISTRY;

  virtual int32 GetServiceProviderCount(ServiceID service) = 0;
  // The n-th provider boss (answering IK2ServiceProvider and the service's own interfaces), or null.
  virtual IPMUnknown* QueryNthServiceProvider(ServiceID service, int32 n) = 0;
  // The provider that calls itself the default, else the first; null when there is none.
  virtual IPMUnknown* QueryDefaultServiceProvider(ServiceID service) = 0;
  // The provider of the service whose boss is of the class, or null.
  virtual IPMUnknown* QueryServiceProviderByClassID(ServiceID service, ClassID boss) = 0;
};

}  // namespace hs
