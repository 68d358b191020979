#pragma once
// The selection manager of a context.

#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

// On the abstract selection (0x182); the active context answers the front document's one. The
// selection's suites are queried on the same boss.
class ISelectionManager : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISELECTIONMANAGER;

  // True when something is selected: layout items, or a text range or caret.
  virtual bool16 SelectionExists() const = 0;
  // Deselects everything; the selection then has no kind (no concrete selection answers).
  virtual void DeselectAll() = 0;
};

}  // namespace hs
