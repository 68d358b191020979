#pragma once
// The object property palette's rows of the plug-in's resource table.

namespace hs {
struct PlugInResources;
}

/** Adds the object property palette: its panel and the view that shows the palette's component,
    offered in the host's panel list. */
void AddObjectPropertyResources(hs::PlugInResources& resources);
