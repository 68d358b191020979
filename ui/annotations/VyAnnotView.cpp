/*
 * Registers the palette's view with the host and gives it a new ZelAnnotPanel as content.
 */
#include "ui/annotations/VyAnnotView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/annotations/ZelAnnotationIDs.h"

HS_REGISTER_IMPLEMENTATION(VyAnnotView, kVyAnnotViewImpl);

JuceIDPanel* VyAnnotView::CreateComponent()
{
    return new ZelAnnotPanel();
}
