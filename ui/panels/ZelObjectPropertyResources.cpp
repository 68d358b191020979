/*
 * Describes the object property palette to the host as table rows: one class for the panel, one
 * for the view inside it, and a panel entry that ties them to their widgets.
 */
#include "ui/panels/ZelObjectPropertyResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/panels/ZelPanelsIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

void AddObjectPropertyResources(hs::PlugInResources& resources)
{
    resources.bosses.push_back(
        {kZelObjectPropertyPanelBoss,
         {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}});
    resources.bosses.push_back({kZelObjectPropertyViewBoss,
                                {{hs::IID_ICONTROLVIEW, kZelObjectPropertyViewImpl},
                                 {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}});
    // The view has the same bounds as its panel, 600 by 432, so it fills it.
    resources.panels.push_back(
        {kObjectPropertyPaletteName,
         {kZelObjectPropertyPanelBoss,
          kZelObjectPropertyPanelWidget,
          {0, 0, 600, 432},
          {{kZelObjectPropertyViewBoss, kZelObjectPropertyViewWidget, {0, 0, 600, 432}, {}}}}});
}
