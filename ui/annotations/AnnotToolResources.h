#pragma once
// The annotation tools' rows of the plug-in's resource table.

namespace hs {
struct PlugInResources;
}

/** Adds the three annotation tools, their trackers (registered for the layout widget), the drag
    sprite and the select tool's key handler. */
void AddAnnotToolResources(hs::PlugInResources& resources);
