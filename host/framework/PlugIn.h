#pragma once
// The base of a plug-in object.

#include "host/plugins/IPlugIn.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

// A plug-in's one static object: hands the host the module's registration list and its
// resources, keeps the plug-in ID the host assigns. Load and Unload answer true; plug-ins override
// them with their own steps.
class PlugIn : public IPlugIn {
public:
  explicit PlugIn(const PlugInResources* resources) : resources_(resources) {}

  bool16 Load(ISession* session) override { return kTrue; }
  bool16 Unload() override { return kTrue; }
  bool16 CanUnload() const override { return kTrue; }
  bool16 IsReady() const override { return kTrue; }
  void Reset() override {}
  PluginID GetPluginID() const override { return id_; }
  void SetPluginID(PluginID id) override { id_ = id; }
  const PlugInResources* GetResources() const override { return resources_; }
  void GetRegistrations(std::vector<const ImplementationRegistration*>& out) const override;

private:
  const PlugInResources* resources_;
  PluginID id_;
};

}  // namespace hs
