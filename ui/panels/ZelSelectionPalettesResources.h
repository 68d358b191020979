#pragma once
// The rows of the plug-in's resource table of the palettes that follow the layout selection.

namespace hs {
struct PlugInResources;
}

/** Adds the import, template-box and tool-information palettes: per palette its panel and the view that
    shows the palette's component, offered in the host's panel list. */
void AddSelectionPalettesResources(hs::PlugInResources& resources);
