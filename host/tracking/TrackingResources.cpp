/*
 * Adds tracking to the host's resource tables: two interfaces join the layout view's boss, and the
 * text tool gets a boss and a tool entry under the same class ID.
 */
#include "host/tracking/TrackingResources.h"

#include "host/base/HostConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/tools/ITool.h"
#include "host/tracking/TrackingIDs.h"
#include "host/views/ViewIDs.h"

namespace hs {

void AddTrackingResources(PlugInResources& r) {
  r.addIns.push_back({kLayoutViewBoss, {{IID_IWINDOWPORT, kWindowPortImpl}, {IID_ISNAPTO, kSnapToImpl}}});
  r.bosses.push_back({kTextToolBoss, {{IID_ITOOL, kToolImpl}}});
  r.tools.push_back({kTextToolBoss, kDefaultToolType, ITool::kTextTool});
}

}  // namespace hs
