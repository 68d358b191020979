// The edit-lock settings of a page item (0x2C50, persistent).
//
// Stored form: the insert lock and the attribute lock (bool16 each).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IItemLockData.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class ItemLockData final : public CPMUnknown<IItemLockData> {
public:
  explicit ItemLockData(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 GetInsertLock(bool16) const override { return insert_; }
  bool16 GetAttributeLock(bool16) const override { return attribute_; }
  void SetInsertLock(bool16 locked) override { Set(insert_, locked); }
  void SetAttributeLock(bool16 locked) override { Set(attribute_, locked); }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferBool(insert_);
    stream->XferBool(attribute_);
  }

private:
  void Set(bool16& setting, bool16 locked) {
    const bool16 value = locked != kFalse ? kTrue : kFalse;
    if (value == setting) return;
    PreDirty();
    setting = value;
  }

  bool16 insert_ = kFalse;
  bool16 attribute_ = kFalse;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ItemLockData, kItemLockDataImpl);

}  // namespace hs
