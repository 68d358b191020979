#pragma once
// The host's own resource table.

namespace hs {

struct PlugInResources;

// The host's bosses and tools, registered before any plug-in as module 0. Later tiers add their
// host bosses and add-ins here.
const PlugInResources& HostResources();

}  // namespace hs
