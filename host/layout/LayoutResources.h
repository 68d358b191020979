#pragma once
// The host's layout bosses and their interfaces.

#include "host/plugins/PlugInResources.h"

#include <vector>

namespace hs {

struct PlugInResources;

// What every page item has: its place in the tree, coordinates, locks, adornments and description.
std::vector<InterfaceBinding> PageItemInterfaces(ImplementationID geometry);

void AddLayoutResources(PlugInResources& resources);

}  // namespace hs
