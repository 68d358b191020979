#pragma once
// The host's text formatting: attribute classes and their value implementations.

namespace hs {

struct PlugInResources;

// Adds every catalogued attribute class (bound to its value interface and its display text), the fonts, the composed
// styles and the text scanner to the host's resource table (HostResources).
void AddTextAttrResources(PlugInResources& resources);

}  // namespace hs
