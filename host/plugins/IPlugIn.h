#pragma once
// The object every plug-in hands the host from GetPlugIn.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <vector>

namespace hs {

class ISession;
struct ImplementationRegistration;
struct PlugInResources;

// A plug-in as the host sees it. The host calls GetRegistrations and GetResources once after
// GetPlugIn, then SetPluginID with the ID of the resources, then Load; Unload once before the
// library goes. All on the main thread.
class IPlugIn {
public:
  // False (or an exception) fails the load: the host goes on without the plug-in.
  virtual bool16 Load(ISession* session) = 0;
  virtual bool16 Unload() = 0;
  virtual bool16 CanUnload() const = 0;
  virtual bool16 IsReady() const = 0;
  virtual void Reset() = 0;
  virtual PluginID GetPluginID() const = 0;
  virtual void SetPluginID(PluginID id) = 0;
  // The plug-in's boss definitions, add-ins, services and tables; must stay valid while the
  // plug-in is loaded.
  virtual const PlugInResources* GetResources() const = 0;
  // Appends every implementation the plug-in offers.
  virtual void GetRegistrations(std::vector<const ImplementationRegistration*>& out) const = 0;
  virtual ~IPlugIn() = default;
};

// The plug-in's only exported symbol: extern "C" IPlugIn* GetPlugIn().
using GetPlugInFunction = IPlugIn* (*)();

}  // namespace hs

#define HS_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
