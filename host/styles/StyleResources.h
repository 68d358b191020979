#pragma once
// The host's paragraph style hierarchy: its bosses and the workspace's style group manager.

namespace hs {

struct PlugInResources;

// Adds the style objects, the style commands and the paragraph and character style group
// managers of the session and document workspaces to the host's resource table (HostResources).
void AddStyleResources(PlugInResources& resources);

}  // namespace hs
