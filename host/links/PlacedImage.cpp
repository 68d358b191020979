// The image data of placed content (0x170A, persistent).
//
// Stored form: the image-data UID (uint32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IPlacedImage.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class PlacedImage final : public CPMUnknown<IPlacedImage> {
public:
  explicit PlacedImage(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetImageDataUID() const override { return data_; }
  void SetImageDataUID(UID data) override {
    PreDirty();
    data_ = data;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(data_); }

private:
  UID data_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PlacedImage, kPlacedImageImpl);

}  // namespace hs
