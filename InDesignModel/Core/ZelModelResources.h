#pragma once
// The model plug-in's resource table: which host bosses carry its implementations.

namespace hs {
struct PlugInResources;
}

/** The table the host reads once after GetPlugIn: the plug-in ID 0xC1A00, its name and the
    interface bindings of its implementations. Valid for the life of the plug-in. */
const hs::PlugInResources& ZelModelResources();
