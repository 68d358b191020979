#pragma once
// The host's library bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddLibraryResources(PlugInResources& resources);

}  // namespace hs
