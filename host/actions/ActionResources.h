#pragma once
// The host's bosses of actions and the suppressed-UI questions.

namespace hs {

struct PlugInResources;

void AddActionResources(PlugInResources& resources);

}  // namespace hs
