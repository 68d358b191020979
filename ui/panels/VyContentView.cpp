/*
 * Registers the view with the host and supplies a newly built content palette as its component.
 */
#include "ui/panels/VyContentView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/panels/ZelPanelsIDs.h"

HS_REGISTER_IMPLEMENTATION(VyContentView, kVyContentViewImpl);

JuceIDPanel* VyContentView::CreateComponent()
{
    return new ZelContentPalette();
}
