#pragma once
// A provider of host services.

#include "host/base/K2Vector.h"
#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Sits on a service-provider boss that a module's resources list. The host asks it once, when it
// first looks services up, which service IDs it provides.
class IK2ServiceProvider : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IK2SERVICEPROVIDER;

  virtual void GetName(PMString* name) = 0;
  // The provider's service, or its first one when it has several.
  virtual ServiceID GetServiceID() = 0;
  virtual bool16 IsDefaultServiceProvider() = 0;
  virtual int32 GetInstantiationPolicy() = 0;
  virtual bool16 HasMultipleIDs() const = 0;
  // Appends every service ID of the provider.
  virtual void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) = 0;
  virtual int32 GetThreadingPolicy() const = 0;
};

}  // namespace hs
