#pragma once
// The host's placing bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddLinkResources(PlugInResources& resources);

}  // namespace hs
