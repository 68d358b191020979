#pragma once
// The host's add-ins of the event dispatcher and the HTML-extension event service.

namespace hs {

struct PlugInResources;

void AddEventResources(PlugInResources& resources);

}  // namespace hs
