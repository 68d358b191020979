#pragma once
// The host's resources of tracking: the layout view's window port and snapping, the text tool.

namespace hs {

struct PlugInResources;

void AddTrackingResources(PlugInResources& resources);

}  // namespace hs
