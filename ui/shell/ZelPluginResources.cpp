#include "ui/shell/ZelPluginResources.h"

#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/annotations/ZelAnnotationIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"
#include "ui/session/IVyAnnotDoc.h"
#include "ui/shell/ZelPluginIDs.h"

const hs::PlugInResources& ZelPluginResources()
{
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kZelPluginID;
        r.name = "ZelPlugin";
        r.bosses = {
            {kZelCommandInterceptorBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kCommandInterceptorProviderImpl},
              {hs::IID_ICOMMANDINTERCEPTOR, kKelCommandInterceptorImpl}}},
            // The annotation palette: its panel and the view that shows the annotation panel.
            {kVyAnnotPanelBoss,
             {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}},
            {kVyAnnotViewBoss,
             {{hs::IID_ICONTROLVIEW, kVyAnnotViewImpl}, {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}},
        };
        r.addIns = {
            {hs::kDocBoss, {{IVyAnnotDoc::kDefaultIID, kVyAnnotDocImpl}}},
        };
        r.panels = {
            {kAnnotPaletteName,
             {kVyAnnotPanelBoss,
              kVyAnnotPanelWidget,
              {0, 0, 390, 250},
              {{kVyAnnotViewBoss, kVyAnnotViewWidget, {0, 0, 390, 250}, {}}}}},
        };
        r.serviceProviders = {{kZelCommandInterceptorBoss}};
        return r;
    }();
    return resources;
}
