// What the place-in-frame command places where (command data, 0x730A).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IPlaceInFrameCmdData.h"

namespace hs {

namespace {

// Carries a database, a frame and an item from the caller to the place-in-frame command, which
// refuses to run while the database is null.
class PlaceInFrameCmdData final : public CPMUnknown<IPlaceInFrameCmdData> {
public:
  explicit PlaceInFrameCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The unnamed flag is not kept.
  void Set(IDataBase* db, UID frame, UID item, bool16) override {
    db_ = db;
    frame_ = frame;
    item_ = item;
  }
  IDataBase* GetDataBase() const override { return db_; }
  UID GetFrame() const override { return frame_; }
  UID GetItem() const override { return item_; }

private:
  IDataBase* db_ = nullptr;
  UID frame_ = kInvalidUID;
  // An item left invalid is refused by the command even when the place gun is empty too.
  UID item_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PlaceInFrameCmdData, kPlaceInFrameCmdDataImpl);

}  // namespace hs
