/*
 * Appends the palette's and the drag and drop's entries to the plug-in's tables. Bosses tie
 * interface ids to implementation ids; the provider, handler and panel rows that follow refer to
 * those bosses by id.
 */
#include "ui/dam/ZelDAMResources.h"

#include "host/base/HostConstants.h"
#include "host/dragdrop/DragDropTargetHelperProvider.h"
#include "host/dragdrop/DropIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/dam/ZelDAMIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

void AddDAMResources(hs::PlugInResources& resources)
{
    resources.bosses.push_back(
        {kZelDAMPanelBoss,
         {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}});
    resources.bosses.push_back(
        {kZelDAMViewBoss, {{hs::IID_ICONTROLVIEW, kZelDAMViewImpl}, {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}});
    // Both interfaces must sit on this one boss, because ZelDAMPanel::DoAddDragContent asks the
    // data-exchange handler itself for IVyDAMScrapData.
    resources.bosses.push_back(
        {kVyDAMHandlerBoss,
         {{hs::IID_IDATAEXCHANGEHANDLER, kVyDAMDEHandlerImpl}, {IID_IVYDAMSCRAPDATA, kVyDAMScrapDataImpl}}});
    resources.bosses.push_back(
        {kVyDAMDropHelperBoss,
         {{hs::IID_IK2SERVICEPROVIDER, hs::kDragDropTargetHelperProviderImpl},
          {hs::IID_IDRAGDROPTARGETFLAVORHELPER, kVyDAMDNDFlavorHelperImpl}}});
    resources.serviceProviders.push_back({kVyDAMDropHelperBoss});
    resources.dataExchangeHandlers.push_back({kVyDAMFlavor, kVyDAMHandlerBoss});
    // The view is nested as the panel's one child and has the same 400 by 300 frame, so it fills
    // the panel.
    resources.panels.push_back(
        {kDAMPaletteName,
         {kZelDAMPanelBoss, kZelDAMPanelWidget, {0, 0, 400, 300}, {{kZelDAMViewBoss, kZelDAMViewWidget, {0, 0, 400, 300}, {}}}}});
}
