#pragma once
// The resources of the plug-in's menu actions.

namespace hs {
struct PlugInResources;
}

/** Adds the menu action component's class, the plug-in's actions (and the host's shared action
    0x1814, whose state the component hands to the host's own component) and the texts behind the
    action component's host string keys. */
void AddActionComponentResources(hs::PlugInResources& resources);
