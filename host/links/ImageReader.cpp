// The image reader (class 0x1740, 0x1742): decodes a placed raster image's file (or its embedded
// bytes) into 8-bit RGB or RGBA rows.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IImageReadFormat.h"
#include "host/links/IPlacedImage.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <cstring>

namespace hs {

namespace {

// Decodes a whole placed image into memory on Open and then hands out copies of its rows. Open
// fills the pixels, the size and the bytes per pixel together, ReadRows copies from that buffer,
// and Close drops it. Rows can therefore be read only after a successful Open, and the caller's
// buffer must hold width times bytes per pixel for each row returned.
class ImageReader final : public CPMUnknown<IImageReadFormat> {
public:
  explicit ImageReader(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 Open(const UIDRef& image, IImageAttributes* wanted, int32, int32) override {
    Close();
    IDataBase* db = image.GetDataBase();
    InterfacePtr<IPlacedImage> placed(image, IID_IPLACEDIMAGE);
    if (!placed || placed->GetImageDataUID() == kInvalidUID) return kFalse;
    uint32 channels = 3;
    // GetTag leaves channels at 3 when the tag is absent. Only the value 4 asks for alpha; a value
    // such as 1 still gives 3 bytes per pixel.
    if (wanted) wanted->GetTag(kImageTagChannels, &channels);
    std::vector<uchar> bytes;
    std::string error;
    if (!links::ContentBytes(db, image.GetUID(), bytes, error) ||
        !links::DecodeRaster(links::DetectContent(bytes), bytes, channels == 4, width_, height_, pixels_, error)) {
      Journal::Write("image-reader", "cannot open UID " + std::to_string(image.GetUID()) + ": " + error);
      // The decoder is handed the members themselves, so Close brings the reader back to its empty
      // state after a failure.
      Close();
      return kFalse;
    }
    bytesPerPixel_ = channels == 4 ? 4 : 3;
    return kTrue;
  }

  int32 GetWidth() const override { return width_; }
  int32 GetHeight() const override { return height_; }
  int32 GetBytesPerPixel() const override { return bytesPerPixel_; }

  int32 ReadRows(int32 firstRow, int32 count, uchar* buffer) override {
    if (pixels_.empty() || !buffer || firstRow < 0 || count <= 0 || firstRow >= height_) return 0;
    // Clips at the last row: with a height of 10, firstRow 8 and count 5 give 2 rows, which the
    // return value reports.
    const int32 rows = std::min(count, height_ - firstRow);
    // Widened before multiplying so that the byte count of a large image does not overflow int32.
    // Rows are packed without padding.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel_);
    std::memcpy(buffer, pixels_.data() + static_cast<std::size_t>(firstRow) * rowBytes, rowBytes * static_cast<std::size_t>(rows));
    return rows;
  }

  void Close() override {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
  }

private:
  std::vector<uchar> pixels_;
  int32 width_ = 0;
  int32 height_ = 0;
  int32 bytesPerPixel_ = 3;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ImageReader, kImageReaderImpl);

}  // namespace hs
