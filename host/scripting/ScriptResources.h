#pragma once
// The host's scripting bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddScriptResources(PlugInResources& resources);

}  // namespace hs
