#pragma once
// The controller of a host dialog.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

// On a dialog's boss. The host calls InitializeDialogFields as the dialog opens; after OK,
// ValidateDialogFields (an invalid widget ID keeps the dialog from applying) and
// ApplyDialogFields; after cancel, ResetDialogFields; and in every case ClosingDialog, the last
// operation, as the dialog closes.
class IDialogController : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDIALOGCONTROLLER;

  virtual void InitializeDialogFields() = 0;
  // The widget whose field is wrong; an invalid ID when all are right.
  virtual WidgetID ValidateDialogFields() = 0;
  virtual void ApplyDialogFields() = 0;
  virtual void ResetDialogFields() = 0;
  virtual void ClosingDialog() = 0;
};

}  // namespace hs
