#pragma once
// The interface the toy plug-ins add to the session workspace.

#include "host/objects/IPMUnknown.h"

// A counter kept in a static of the plug-in that implements it.
class IToyCounter : public hs::IPMUnknown {
public:
  virtual int Increment() = 0;
  virtual int GetCount() const = 0;
  // ToySharedSymbol() as called from inside the plug-in.
  virtual int CallSharedSymbol() const = 0;
  // How often the plug-in's GetPlugIn and Load ran.
  virtual int GetPlugInCalls() const = 0;
  virtual int GetLoadCalls() const = 0;
};

// The toy plug-ins' IDs: the model toy uses 0x7E01xx, the UI toy 0x7E02xx.
namespace toy {
constexpr hs::PluginID PluginOf(int toy) { return hs::PluginID(0x7E0000u + 0x100u * toy); }
constexpr hs::PMIID CounterIID(int toy) { return hs::PMIID(0x7E0001u + 0x100u * toy); }
constexpr hs::ImplementationID CounterImpl(int toy) { return hs::ImplementationID(0x7E0002u + 0x100u * toy); }
constexpr hs::ClassID StartupBoss(int toy) { return hs::ClassID(0x7E0010u + 0x100u * toy); }
constexpr hs::ImplementationID StartupImpl(int toy) { return hs::ImplementationID(0x7E0011u + 0x100u * toy); }
constexpr hs::PMIID IdleTaskIID(int toy) { return hs::PMIID(0x7E0020u + 0x100u * toy); }
constexpr hs::ImplementationID IdleTaskImpl(int toy) { return hs::ImplementationID(0x7E0021u + 0x100u * toy); }
constexpr hs::ClassID CommandClass(int toy) { return hs::ClassID(0x7E0030u + 0x100u * toy); }
constexpr hs::ImplementationID CommandImpl(int toy) { return hs::ImplementationID(0x7E0031u + 0x100u * toy); }
}  // namespace toy
