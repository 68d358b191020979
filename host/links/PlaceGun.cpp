// The place gun of a document (0x7302, persistent).
//
// Stored form: the loaded item's UID (uint32; 0 when empty).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IPlaceGun.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class PlaceGun final : public CPMUnknown<IPlaceGun> {
public:
  explicit PlaceGun(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetLoadedItem() const override { return item_; }
  bool16 IsLoaded() const override { return item_ != kInvalidUID ? kTrue : kFalse; }
  void Load(UID item) override {
    PreDirty();
    item_ = item;
  }
  void Clear() override {
    PreDirty();
    item_ = kInvalidUID;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(item_); }

private:
  UID item_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PlaceGun, kPlaceGunImpl);

}  // namespace hs
