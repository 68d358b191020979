#pragma once
// The concrete suites of the current selection.

#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/SelectionIDs.h"

#include <vector>

namespace hs {

// On the abstract selection (0x19E). The order of the list is fixed: one concrete selection per
// kind of selection (a layout selection gives the layout selection boss, a text selection the text
// selection boss), so the list holds at most one suite. Abstract suites call the list last first.
class IIntegratorTarget : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINTEGRATORTARGET;

  // The suites under iid of the concrete selections of the current selection; a concrete selection
  // that does not bind iid gives none, and so does an empty selection.
  virtual std::vector<InterfacePtr<IPMUnknown>> GetTarget(PMIID iid) const = 0;
};

}  // namespace hs
