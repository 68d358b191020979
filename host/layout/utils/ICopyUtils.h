#pragma once
// Duplicating page items.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ICommand;

// A utility interface (0x2C41).
class ICopyUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOPYUTILS;

  // The duplicate command (0x1406) for the items: once processed, its item list holds the copies
  // in source order (the copy of the first source first), each moved by the offset and put at the
  // end of the target spread layer (null reference: each beside its source). Copies carry their
  // sources' whole data, black-box blocks and plug-in data included. The flag is accepted as the
  // host takes it. Null when the list is empty. The caller releases it.
  virtual ICommand* CreateDuplicateCommand(const UIDList& items, const PMPoint& offset, const UIDRef& targetSpreadLayer,
                                           bool16 flag) = 0;
};

}  // namespace hs
