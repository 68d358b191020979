#pragma once
// What loading a module needs of the host: its resources registered and withdrawn.

#include "host/base/HostIDs.h"

#include <vector>

namespace hs {

struct ImplementationRegistration;
struct PlugInResources;

// The host registers a module's classes, implementations, strings, tools and service providers
// under an owner number, and withdraws them all by that number when the module is unloaded.
class ModuleHost {
public:
  virtual int NewModuleOwner() = 0;
  virtual void RegisterModule(const PlugInResources& resources,
                              const std::vector<const ImplementationRegistration*>& records, int owner) = 0;
  virtual void WithdrawModule(int owner, PluginID id) = 0;

protected:
  ~ModuleHost() = default;
};

}  // namespace hs
