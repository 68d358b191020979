#pragma once
// The base of responder implementations.

#include "host/framework/CPMUnknown.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/services/IResponder.h"

namespace hs {

// A responder that does nothing; subclasses override Respond.
class CResponder : public CPMUnknown<IResponder> {
public:
  explicit CResponder(IPMUnknown* boss) : CPMUnknown(boss) {}

  IK2ServiceProvider* GetResponderService() override {
    IPMUnknown* provider = QueryInterface(IID_IK2SERVICEPROVIDER);
    if (provider) provider->Release();  // lives with the boss
    return static_cast<IK2ServiceProvider*>(provider);
  }
  void Respond(ISignalMgr* signalMgr) override {}
  bool16 SignalFailed() override { return kFalse; }
};

}  // namespace hs
