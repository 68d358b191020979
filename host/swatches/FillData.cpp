// The fill of a page item (0x6E02, persistent).
//
// Stored form: the swatch UID (uint32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/swatches/IFillData.h"

namespace hs {

namespace {

class FillData final : public CPMUnknown<IFillData> {
public:
  explicit FillData(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetFillSwatch() const override { return swatch_; }
  void SetFillSwatch(UID swatch) override {
    PreDirty();
    swatch_ = swatch;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(swatch_); }

private:
  UID swatch_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(FillData, kFillDataImpl);

}  // namespace hs
