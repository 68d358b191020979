#pragma once
// The host's own suite of a layout selection.

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

// On the layout selection (0x2C62).
class ILayoutSelectionSuite : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTSELECTIONSUITE;

  // The selected items, as the layout target gives them (empty, without database, when the
  // selection is not a layout selection).
  virtual UIDList GetItemList() const = 0;
};

}  // namespace hs
