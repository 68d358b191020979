#pragma once
// The base of dialog controllers.

#include "host/dialogs/IDialogController.h"
#include "host/framework/CPMUnknown.h"

#include <string>

namespace hs {

// Every operation does nothing (validation accepts); the field helpers reach the dialog on the
// same boss.
class CDialogController : public CPMUnknown<IDialogController> {
public:
  explicit CDialogController(IPMUnknown* boss) : CPMUnknown(boss) {}

  void InitializeDialogFields() override {}
  WidgetID ValidateDialogFields() override { return WidgetID(); }
  void ApplyDialogFields() override {}
  void ResetDialogFields() override {}
  void ClosingDialog() override {}

protected:
  std::string GetTextControlData(WidgetID widget) const;
  void SetTextControlData(WidgetID widget, const std::string& text);
};

}  // namespace hs
