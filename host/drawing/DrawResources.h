#pragma once
// The host's add-ins of drawing.

namespace hs {

struct PlugInResources;

void AddDrawResources(PlugInResources& resources);

}  // namespace hs
