// The plug-in list of the host session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/plugins/PlugInManager.h"
#include "host/session/IPlugInList.h"

namespace hs {

namespace {

// Finds a loaded plug-in's file through the running PlugInManager and copies it out only on
// success.
class PlugInList final : public CPMUnknown<IPlugInList> {
public:
  explicit PlugInList(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 GetPathName(PluginID plugin, IDFile* file) const override {
    // A null file or the fault that hides plug-in paths ends the call before the manager is asked,
    // with the same kFalse as an unknown ID.
    if (!file || Faults::Running()->ArePlugInPathsUnknown()) return kFalse;
    auto path = PlugInManager::Running()->FindFile(plugin);
    if (!path) return kFalse;
    *file = IDFile(*path);
    return kTrue;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PlugInList, kPlugInListImpl);

}  // namespace hs
