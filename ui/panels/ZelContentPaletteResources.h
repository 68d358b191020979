#pragma once
// The content palette's rows of the plug-in's resource table.

namespace hs {
struct PlugInResources;
}

/** Adds the content palette: its panel and the view that shows the palette's component, offered in
    the host's panel list. */
void AddContentPaletteResources(hs::PlugInResources& resources);
