#include "ui/panels/ZelContentPaletteResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/panels/ZelPanelsIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

void AddContentPaletteResources(hs::PlugInResources& resources)
{
    resources.bosses.push_back(
        {kZelContentPanelBoss,
         {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}});
    resources.bosses.push_back({kZelContentViewBoss,
                                {{hs::IID_ICONTROLVIEW, kVyContentViewImpl},
                                 {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}});
    resources.panels.push_back(
        {kContentPaletteName,
         {kZelContentPanelBoss,
          kZelContentPanelWidget,
          // Wide enough for the tree, the allowed-children list and the query row side by side, and
          // for the item list's name, type and stage (with its mark) without scrolling.
          {0, 0, 470, 600},
          {{kZelContentViewBoss, kZelContentViewWidget, {0, 0, 470, 600}, {}}}}});
}
