// A colour (0x1F01, persistent).
//
// Stored form: the colour-space code (int32), a uint32 component count (at most 16) and the
// components (reals).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/swatches/IColorData.h"

namespace hs {

namespace {

// Holds a colour-space code and its components without checking that they fit together;
// ConvertToRGB makes its own test of the component count.
class ColorData final : public CPMUnknown<IColorData> {
public:
  explicit ColorData(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetColorSpace() const override { return space_; }
  std::vector<PMReal> GetColorData() const override { return components_; }
  void SetColorData(int32 colorSpace, const std::vector<PMReal>& components) override {
    PreDirty();
    space_ = colorSpace;
    components_ = components;
    // Keeps the list within the stored form's limit, so the count written is at most 16.
    if (components_.size() > kMaxComponents) components_.resize(kMaxComponents);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferInt32(space_);
    uint32 count = static_cast<uint32>(components_.size());
    stream->XferUInt32(count);
    // The list must have its final size before the loop, which reads into existing elements. The
    // count is capped first, so a damaged one cannot force a huge allocation.
    if (stream->IsReading()) components_.assign(std::min<uint32>(count, kMaxComponents), 0);
    for (PMReal& value : components_) stream->XferReal(value);
  }

private:
  static constexpr uint32 kMaxComponents = 16;
  int32 space_ = kColorSpaceRGB;
  std::vector<PMReal> components_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ColorData, kColorDataImpl);

}  // namespace hs
