#include "host/tables/TableResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/tables/TableIDs.h"

namespace hs {

void AddTableResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kTableFrameBoss, {{IID_ITABLEFRAME, kTableFrameImpl}}},
      {kTableModelBoss,
       {{IID_ITABLEMODEL, kTableModelImpl},
        {IID_ITABLECELLTHREADS, kTableCellThreadsImpl},
        {IID_ITABLETEXTCONTAINER, kTableTextContainerImpl},
        {IID_ITABLECOMMANDS, kTableCommandsImpl}}},
  });
  r.addIns.push_back({kUtilsBoss, {{IID_ITABLEUTILS, kTableUtilsImpl}}});
}

}  // namespace hs
