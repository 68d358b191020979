/*
 * Takes a modal dialog from opening to closing, with the controller called around the runner. The
 * result and depth members are shared with an interactive runner, which polls the result while
 * EndModal sets it. Dialogs may nest, so each run sets aside the result of the one around it.
 */
#include "host/dialogs/DialogManager.h"

#include "host/dialogs/IDialog.h"
#include "host/dialogs/IDialogController.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IControlView.h"
#include "host/panels/PaletteManager.h"
#include "host/journal/PlugInCall.h"
#include "host/views/HostUI.h"

namespace hs {

DialogManager::DialogManager() = default;

DialogManager::~DialogManager() = default;

int32 DialogManager::RunModal(const std::string& name) {
  PaletteManager& panels = HostUI::Running()->GetPalettes();
  const PaletteManager::PanelId panel = panels.OpenDialog(name);
  if (!panel) return -1;
  InterfacePtr<IDialog> dialog(panels.GetRoot(panel), IID_IDIALOG);
  InterfacePtr<IDialogController> controller(panels.GetRoot(panel), IID_IDIALOGCONTROLLER);
  if (controller) CallPlugIn("IDialogController::InitializeDialogFields", [&] { controller->InitializeDialogFields(); });
  bool ok = false;
  if (dialog) {
    // An inner dialog must start without a result, or its runner would end at once; the outer
    // one's is put back afterwards.
    const std::optional<bool> outer = result_;
    result_.reset();
    ++depth_;
    ModalRunner& runner = injected_ ? *injected_ : static_cast<ModalRunner&>(script_);
    CallPlugIn("modal runner", [&] { ok = runner.RunModal(*dialog, name); });
    --depth_;
    result_ = outer;
  }
  if (ok && controller) {
    WidgetID invalid;
    CallPlugIn("IDialogController::ValidateDialogFields", [&] { invalid = controller->ValidateDialogFields(); });
    // A rejected field turns OK into a return of 0; neither apply nor reset is called, only
    // ClosingDialog.
    if (invalid.IsValid()) {
      Journal::Write("dialog", "\"" + name + "\" field " + ToHex(invalid) + " invalid");
      ok = false;
    } else {
      CallPlugIn("IDialogController::ApplyDialogFields", [&] { controller->ApplyDialogFields(); });
    }
  } else if (controller) {
    CallPlugIn("IDialogController::ResetDialogFields", [&] { controller->ResetDialogFields(); });
  }
  if (controller) CallPlugIn("IDialogController::ClosingDialog", [&] { controller->ClosingDialog(); });
  // Both references belong to the panel's root, so they are let go before the panel closes.
  dialog.reset();
  controller.reset();
  panels.Close(panel);
  return ok ? 1 : 0;
}

void DialogManager::EndModal(bool ok) {
  // Ignored while no dialog runs, so no result is left behind.
  if (depth_ > 0) result_ = ok;
}

}  // namespace hs
