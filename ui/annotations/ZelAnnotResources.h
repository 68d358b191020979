#pragma once
// The annotation feature's rows of the plug-in's resource table.

namespace hs {
struct PlugInResources;
}

/** Adds the document's annotations (IVyAnnotDoc on documents) and the annotation palette (its panel
    and the view that shows the annotation panel, offered in the host's panel list). */
void AddAnnotResources(hs::PlugInResources& resources);
