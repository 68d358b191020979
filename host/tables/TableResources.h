#pragma once
// The host's table bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddTableResources(PlugInResources& resources);

}  // namespace hs
