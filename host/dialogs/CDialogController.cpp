/*
 * The field helpers look up IDialog on the controller's own boss at each call, keeping no pointer
 * between calls. Without that interface, reading gives an empty string and writing does nothing.
 */
#include "host/dialogs/CDialogController.h"

#include "host/dialogs/IDialog.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

std::string CDialogController::GetTextControlData(WidgetID widget) const {
  InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
  return dialog ? dialog->GetField(widget) : std::string();
}

void CDialogController::SetTextControlData(WidgetID widget, const std::string& text) {
  InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
  if (dialog) dialog->SetField(widget, text);
}

HS_REGISTER_IMPLEMENTATION(CDialogController, kDefaultDialogControllerImpl);

}  // namespace hs
