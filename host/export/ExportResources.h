#pragma once
// The host's export bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddExportResources(PlugInResources& resources);

}  // namespace hs
