// Whether a page item is hidden (persistent).
//
// Stored form: hidden (bool).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/swatches/IItemVisibility.h"

namespace hs {

namespace {

// A single persistent flag on the item. Setting it changes nothing else here; code that draws or
// exports has to ask IsHidden itself.
class ItemVisibility final : public CPMUnknown<IItemVisibility> {
public:
  explicit ItemVisibility(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsHidden() const override { return hidden_; }
  void SetHidden(bool16 hidden) override {
    PreDirty();
    hidden_ = hidden;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(hidden_); }

private:
  // Items start visible, until SetHidden or a read from the stream says otherwise.
  bool16 hidden_ = kFalse;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ItemVisibility, kItemVisibilityImpl);

}  // namespace hs
