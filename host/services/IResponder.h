#pragma once
// A responder to host signals.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IK2ServiceProvider;
class ISignalMgr;

// Sits on a service-provider boss beside its IK2ServiceProvider; the host calls Respond for every
// signal whose ID is among the provider's service IDs, synchronously, in provider order.
class IResponder : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IRESPONDER;

  // The provider of the responder's boss; no reference added.
  virtual IK2ServiceProvider* GetResponderService() = 0;
  virtual void Respond(ISignalMgr* signalMgr) = 0;
  virtual bool16 SignalFailed() = 0;
};

}  // namespace hs
