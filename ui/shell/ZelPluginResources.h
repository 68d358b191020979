#pragma once
// The user-interface plug-in's resource table: which host bosses carry its implementations.

namespace hs {
struct PlugInResources;
}

/** The table the host reads once after GetPlugIn: the plug-in ID 0x186200, its name and the
    bosses, add-ins and service providers of its implementations (each row lands with the class it
    binds). Valid for the life of the plug-in. */
const hs::PlugInResources& ZelPluginResources();
