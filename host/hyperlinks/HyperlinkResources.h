#pragma once
// The host's hyperlink bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddHyperlinkResources(PlugInResources& resources);

}  // namespace hs
