#pragma once
// Modal host dialogs.

#include "host/dialogs/ModalRunner.h"

#include <memory>
#include <optional>
#include <string>

namespace hs {

// Opens a dialog of the plug-ins' tables (its widgets as for a panel), runs it through the modal
// runner and closes it: InitializeDialogFields; the runner; after OK, ValidateDialogFields and,
// when valid, ApplyDialogFields; after cancel, ResetDialogFields; then ClosingDialog and the close
// (WindowChanged to every view, widgets released). Journaled ("dialog"). The runner is the one set
// with SetModalRunner, else the host's scripted runner (see GetScript). Main thread only.
class DialogManager {
public:
  DialogManager();
  ~DialogManager();

  // 1 for OK (applied), 0 for cancel (or failed validation), -1 when there is no such dialog.
  int32 RunModal(const std::string& name);
  void SetModalRunner(std::unique_ptr<ModalRunner> runner) { injected_ = std::move(runner); }
  ScriptedModalRunner& GetScript() { return script_; }

  // For an interactive runner: ends the innermost modal dialog with OK or cancel.
  void EndModal(bool ok);
  std::optional<bool> GetModalResult() const { return result_; }
  bool IsModal() const { return depth_ > 0; }

private:
  ScriptedModalRunner script_;
  std::unique_ptr<ModalRunner> injected_;
  std::optional<bool> result_;
  int depth_ = 0;
};

}  // namespace hs
