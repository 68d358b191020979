/*
 * Registers ZelDAMView under its implementation id and supplies the ZelDAMPanel it shows.
 */
#include "ui/dam/ZelDAMView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/dam/ZelDAMIDs.h"
#include "ui/dam/ZelDAMPanel.h"

HS_REGISTER_IMPLEMENTATION(ZelDAMView, kZelDAMViewImpl);

JuceIDPanel* ZelDAMView::CreateComponent()
{
    return new ZelDAMPanel(this);
}
