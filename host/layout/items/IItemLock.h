#pragma once
// The position lock of an item.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On page items (0x2C19), persistent; off on a new item. The lock command and the lock utilities
// change it; SetLocked is the direct way (the caller brackets it in a database transaction).
class IItemLock : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IITEMLOCK;

  virtual bool16 IsLocked() const = 0;
  virtual void SetLocked(bool16 locked) = 0;
};

}  // namespace hs
