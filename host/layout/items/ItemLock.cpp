// The position lock of a page item (0x2C19, persistent). Stored form: the lock (bool16).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IItemLock.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class ItemLock final : public CPMUnknown<IItemLock> {
public:
  explicit ItemLock(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsLocked() const override { return locked_; }
  void SetLocked(bool16 locked) override {
    const bool16 value = locked != kFalse ? kTrue : kFalse;
    if (value == locked_) return;
    PreDirty();
    locked_ = value;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(locked_); }

private:
  bool16 locked_ = kFalse;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ItemLock, kItemLockImpl);

}  // namespace hs
