/*
 * Registers the view's implementation with the host and creates the palette for it, except in
 * local mode, where the view gets no component.
 */
#include "ui/panels/ZelObjectPropertyView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/panels/ZelObjectPropertyPalette.h"
#include "ui/panels/ZelPanelsIDs.h"
#include "ui/session/VyLocalLoginUtils.h"

HS_REGISTER_IMPLEMENTATION(ZelObjectPropertyView, kZelObjectPropertyViewImpl);

JuceIDPanel* ZelObjectPropertyView::CreateComponent()
{
    if (VyLocalLoginUtils::GetInstance().IsLocalMode())
        return nullptr;
    return new ZelObjectPropertyPalette(this);
}
