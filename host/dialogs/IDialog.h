#pragma once
// An open host dialog.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

#include <string>

namespace hs {

// On a dialog's boss (0x601); the same boss answers its panel control data (0x607) and its
// controller. The fields are the texts of the dialog's widgets by widget ID (UTF-8).
class IDialog : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDIALOG;

  virtual std::string GetField(WidgetID widget) const = 0;
  virtual void SetField(WidgetID widget, const std::string& text) = 0;
};

}  // namespace hs
