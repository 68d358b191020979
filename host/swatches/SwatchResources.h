#pragma once
// The host's swatch, colour and fill bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddSwatchResources(PlugInResources& resources);

}  // namespace hs
