#pragma once
// The host's book bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddBookResources(PlugInResources& resources);

}  // namespace hs
