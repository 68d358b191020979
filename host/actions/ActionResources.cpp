/*
 * Appends two single-interface bosses to the caller's table: one answers the action component
 * interface, the other a control view for suppression questions.
 */
#include "host/actions/ActionResources.h"

#include "host/actions/ActionIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"

namespace hs {

void AddActionResources(PlugInResources& r) {
  r.bosses.push_back({kHostActionComponentBoss, {{IID_IACTIONCOMPONENT, kHostActionComponentImpl}}});
  r.bosses.push_back({kProbeControlBoss, {{IID_ICONTROLVIEW, kDefaultControlViewImpl}}});
}

}  // namespace hs
