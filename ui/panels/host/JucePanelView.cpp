#include "ui/panels/host/JucePanelView.h"

#include "ui/panels/host/UpdateColourSchemeFromHost.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPanelControlData.h"

HS_REGISTER_IMPLEMENTATION(JucePanelView, kJucePanelViewImpl);

JucePanelView::JucePanelView(hs::IPMUnknown* boss) : PalettePanelView(boss)
{
    // The look of the host's interface as it is now: without a server session (standalone) no idle
    // task follows it, and the user may have changed it since the last palette opened. Nothing is
    // redone when it has not changed.
    UpdateColourSchemeFromHost();
}

JucePanelView::~JucePanelView() = default;

void JucePanelView::ConstrainSize(hs::PMReal& width, hs::PMReal& height)
{
    hs::InterfacePtr<hs::IPanelControlData> children(this, hs::IID_IPANELCONTROLDATA);
    if (children && children->Length() > 0)
        children->GetWidget(0)->ConstrainSize(width, height);
}
