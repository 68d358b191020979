/*
 * Enters the scripting classes in a resource table. Interfaces that share state are listed on the
 * same boss, because they reach each other by querying it.
 */
#include "host/scripting/ScriptResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/scripting/ScriptIDs.h"
#include "host/scripting/detail/ScriptSetup.h"

namespace hs {

void AddScriptResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kScriptObjectBoss,
       {{IID_ISCRIPT, kScriptObjectImpl},
        {IID_ISCRIPTOBJECTSETUP, kScriptObjectSetupImpl},
        {IID_ISCRIPTTEXTTARGET, kScriptTextTargetImpl}}},
      {kScriptRequestDataBoss,
       {{IID_ISCRIPTREQUESTDATA, kScriptRequestDataImpl}, {IID_ISCRIPTREQUESTSETUP, kScriptRequestSetupImpl}}},
  });
  // An add-in, since the utilities boss is only extended with one more interface here.
  r.addIns.push_back({kUtilsBoss, {{IID_ISCRIPTERRORUTILS, kScriptErrorUtilsImpl}}});
}

}  // namespace hs
