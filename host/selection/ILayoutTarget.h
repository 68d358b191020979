#pragma once
// The page items of a layout selection.

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"

#include <memory>

namespace hs {

// On the layout selection (0x17F).
class ILayoutTarget : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTTARGET;

  // A fresh list of the selected items, in selection order, for the caller to keep or change; null
  // when the selection is not a layout selection (any more). Changing it changes no selection.
  virtual std::unique_ptr<UIDList> GetUIDList() const = 0;
};

}  // namespace hs
