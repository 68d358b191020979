/*
 * Releases the JUCE component of a closing host dialog: ClosingDialog goes from the controller's
 * dialog to its panel data and on to the view that holds the component.
 */
#include "ui/panels/host/JuceDlgDialogController.h"

#include "ui/panels/host/VyDialogView.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

#include "host/dialogs/IDialog.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPanelControlData.h"

HS_REGISTER_IMPLEMENTATION(JuceDlgDialogController, kJuceDlgDialogControllerImpl);

JuceDlgDialogController::JuceDlgDialogController(hs::IPMUnknown* boss) : CDialogController(boss) {}

JuceDlgDialogController::~JuceDlgDialogController() = default;

void JuceDlgDialogController::ClosingDialog()
{
    hs::InterfacePtr<hs::IPMUnknown> dialog(this, hs::IID_IDIALOG);
    hs::InterfacePtr<hs::IPanelControlData> panel(dialog, hs::IID_IPANELCONTROLDATA);
    if (!panel)
        return;
    // The cast gives null both for a missing widget and for one of another class; nothing is
    // detached then.
    if (auto* view = dynamic_cast<VyDialogView*>(panel->FindWidget(kVyDialogViewWidget, 9999)))
        view->DetachDialogComponent();
}
