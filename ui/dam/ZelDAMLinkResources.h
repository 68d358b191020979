#pragma once
// The UI plug-in's resource entries of the link responder.

namespace hs {
struct PlugInResources;
}

/** Adds the class pairing the link service provider with the link responder, and registers it as
    a service provider. */
void AddLinkResponderResources(hs::PlugInResources& resources);
