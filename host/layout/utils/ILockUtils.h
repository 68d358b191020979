#pragma once
// Locking and unlocking the position of items.

#include "host/base/UIDList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C70). Can-lock is true when some item of the list is not locked,
// can-unlock when some item is locked. Lock and unlock process the lock command (0x2C21) on the
// list, which acts on the items' children too.
class ILockUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILOCKUTILS;

  virtual bool16 CanLockPosition(const UIDList& items) const = 0;
  virtual ErrorCode LockPosition(const UIDList& items) = 0;
  virtual bool16 CanUnlockPosition(const UIDList& items) const = 0;
  virtual ErrorCode UnlockPosition(const UIDList& items) = 0;
};

}  // namespace hs
