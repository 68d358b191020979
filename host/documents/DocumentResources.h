#pragma once
// The host's document bosses, add-ins and interfaces of every UID object.

namespace hs {

struct PlugInResources;

// Adds the document tier to the host's resource table (HostResources).
void AddDocumentResources(PlugInResources& resources);

}  // namespace hs
