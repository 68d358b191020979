#pragma once
// The host's scrap bosses and their interfaces.

namespace hs {

struct PlugInResources;

void AddScrapResources(PlugInResources& resources);

}  // namespace hs
