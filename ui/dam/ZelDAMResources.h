#pragma once
// The asset palette's and the asset drop's rows of the plug-in's resource table.

namespace hs {
struct PlugInResources;
}

/** Adds the asset palette (its panel and the view that shows the asset panel, offered in the host's
    panel list), the asset flavour's data-exchange handler with its scrap data (IVyDAMScrapData),
    and the asset drop helper among the layout's drop-target helpers. */
void AddDAMResources(hs::PlugInResources& resources);
