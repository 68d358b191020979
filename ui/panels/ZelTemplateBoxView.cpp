/*
 * Registers the view under its implementation ID and makes the ZelTemplateBoxPalette that it
 * shows.
 */
#include "ui/panels/ZelTemplateBoxView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/panels/ZelSelectionPalettesIDs.h"
#include "ui/panels/ZelTemplateBoxPalette.h"

HS_REGISTER_IMPLEMENTATION(ZelTemplateBoxView, kZelTemplateBoxViewImpl);

JuceIDPanel* ZelTemplateBoxView::CreateComponent()
{
    return new ZelTemplateBoxPalette();
}
