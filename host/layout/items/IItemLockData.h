#pragma once
// The edit-lock settings of an item.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On page items (0x2C50), persistent: two settings, both off on a new item. The argument of the
// getters is accepted as the host takes it; the answer is the setting.
class IItemLockData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IITEMLOCKDATA;

  virtual bool16 GetInsertLock(bool16 value = kTrue) const = 0;
  virtual bool16 GetAttributeLock(bool16 value = kTrue) const = 0;
  virtual void SetInsertLock(bool16 locked) = 0;
  virtual void SetAttributeLock(bool16 locked) = 0;
};

}  // namespace hs
