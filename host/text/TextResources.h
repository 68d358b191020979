#pragma once
// The host's text bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddTextResources(PlugInResources& resources);

}  // namespace hs
