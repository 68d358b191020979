#pragma once
// The base of service-provider implementations.

#include "host/framework/CPMUnknown.h"
#include "host/services/IK2ServiceProvider.h"

namespace hs {

// A provider of one service (GetServiceID); not the default, instantiation and threading policy
// 0. Providers of several services override HasMultipleIDs and GetServiceIDs.
class CServiceProvider : public CPMUnknown<IK2ServiceProvider> {
public:
  explicit CServiceProvider(IPMUnknown* boss) : CPMUnknown(boss) {}

  void GetName(PMString* name) override {
    if (name) *name = PMString();
  }
  ServiceID GetServiceID() override { return ServiceID(); }
  bool16 IsDefaultServiceProvider() override { return kFalse; }
  int32 GetInstantiationPolicy() override { return 0; }
  bool16 HasMultipleIDs() const override { return kFalse; }
  void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override { serviceIDs.push_back(GetServiceID()); }
  int32 GetThreadingPolicy() const override { return 0; }
};

}  // namespace hs
