/*
 * Fills the plug-in's resource table for annotations: the classes of the panel and its view, the
 * annotation interface added to the host's document class, and the palette that nests the view in
 * the panel. The tools' own rows follow at the end.
 */
#include "ui/annotations/ZelAnnotResources.h"

#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/annotations/AnnotToolResources.h"
#include "ui/annotations/ZelAnnotationIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"
#include "ui/session/IVyAnnotDoc.h"

void AddAnnotResources(hs::PlugInResources& resources)
{
    resources.bosses.push_back(
        {kVyAnnotPanelBoss,
         {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}});
    resources.bosses.push_back(
        {kVyAnnotViewBoss, {{hs::IID_ICONTROLVIEW, kVyAnnotViewImpl}, {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}});
    resources.addIns.push_back({hs::kDocBoss, {{IVyAnnotDoc::kDefaultIID, kVyAnnotDocImpl}}});
    // Panel and view both start at 390 × 250, the smallest size ZelAnnotPanel accepts.
    resources.panels.push_back(
        {kAnnotPaletteName,
         {kVyAnnotPanelBoss,
          kVyAnnotPanelWidget,
          {0, 0, 390, 250},
          {{kVyAnnotViewBoss, kVyAnnotViewWidget, {0, 0, 390, 250}, {}}}}});
    AddAnnotToolResources(resources);
}
