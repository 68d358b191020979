#pragma once
// The host's selection bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddSelectionResources(PlugInResources& resources);

}  // namespace hs
