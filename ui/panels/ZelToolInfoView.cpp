/*
 * Registers the view under its implementation ID and makes the ZelToolInfoPalette that it shows.
 */
#include "ui/panels/ZelToolInfoView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/panels/ZelSelectionPalettesIDs.h"
#include "ui/panels/ZelToolInfoPalette.h"

HS_REGISTER_IMPLEMENTATION(ZelToolInfoView, kZelToolInfoViewImpl);

JuceIDPanel* ZelToolInfoView::CreateComponent()
{
    return new ZelToolInfoPalette();
}
