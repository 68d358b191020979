/*
 * Registers the view with the host and creates its palette on request, returning null in local
 * mode so that no palette exists there.
 */
#include "ui/panels/ZelImportView.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/panels/ZelImportPalette.h"
#include "ui/panels/ZelSelectionPalettesIDs.h"
#include "ui/session/VyLocalLoginUtils.h"

HS_REGISTER_IMPLEMENTATION(ZelImportView, kZelImportViewImpl);

JuceIDPanel* ZelImportView::CreateComponent()
{
    if (VyLocalLoginUtils::GetInstance().IsLocalMode())
        return nullptr;
    return new ZelImportPalette();
}
