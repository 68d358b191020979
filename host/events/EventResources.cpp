/*
 * Appends one event implementation to the application boss and one to the session boss, as add-ins
 * in the caller's resource list.
 */
#include "host/events/EventResources.h"

#include "host/base/HostConstants.h"
#include "host/events/EventIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddEventResources(PlugInResources& r) {
  r.addIns.push_back({kApplicationBoss, {{IID_IEVENTDISPATCHER, kEventDispatcherImpl}}});
  r.addIns.push_back({kSessionBoss, {{IID_IHTMLEXTENSIONEVENTS, kHtmlExtensionEventsImpl}}});
}

}  // namespace hs
