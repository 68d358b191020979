/*
 * Adds the table bosses, with the implementation behind each interface, to the plug-in resources.
 * Interfaces on one boss find each other through it, which is how commands, cell threads and
 * geometry reach the grid of their own table.
 */
#include "host/tables/TableResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/tables/TableFrameListIDs.h"
#include "host/tables/TableIDs.h"

namespace hs {

void AddTableResources(PlugInResources& r) {
  r.bosses.insert(r.bosses.end(), {
      {kTableFrameBoss, {{IID_ITABLEFRAME, kTableFrameImpl}, {IID_IHIERARCHY, kTableFrameHierarchyImpl}}},
      {kGraphicCellContentBoss, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ITABLECELLLINK, kTableCellLinkImpl}}},
      {kTableModelBoss,
       {{IID_ITABLEMODEL, kTableModelImpl},
        {IID_ITABLECELLTHREADS, kTableCellThreadsImpl},
        {IID_ITABLETEXTCONTAINER, kTableTextContainerImpl},
        {IID_ITABLECOMMANDS, kTableCommandsImpl},
        {IID_ITABLEGEOMETRY, kTableGeometryImpl}}},
  });
  r.addIns.push_back({kUtilsBoss, {{IID_ITABLEUTILS, kTableUtilsImpl}}});
  // TableFrameList asks its own boss for the table model, so it has to be added to this one.
  r.addIns.push_back({kTableModelBoss, {{IID_ITABLEFRAMELIST, kTableFrameListImpl}}});
}

}  // namespace hs
