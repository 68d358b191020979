#pragma once
// The host's layout bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddLayoutResources(PlugInResources& resources);

}  // namespace hs
