#pragma once
// Reading the pixels of a placed image.

#include "host/base/UIDRef.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IImageAttributes;

// On the image reader (class 0x1740, 0x1742). Decodes the linked file (or the embedded bytes) of a
// placed raster image; any other content fails to open.
class IImageReadFormat : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IIMAGEREADFORMAT;

  // Opens the image for reading in the layout the wanted attributes ask for: channels (tag 106)
  // 4 gives RGBA rows, anything else RGB, 8 bits per channel (grey and CMYK images are converted).
  // The flags and the strip height are accepted as the host takes them. False when the content is
  // not a raster image or its file cannot be decoded.
  virtual bool16 Open(const UIDRef& image, IImageAttributes* wanted, int32 flags, int32 stripHeight) = 0;
  virtual int32 GetWidth() const = 0;
  virtual int32 GetHeight() const = 0;
  // Bytes per pixel of the rows read (3 or 4).
  virtual int32 GetBytesPerPixel() const = 0;
  // Fills count rows from firstRow into the buffer (count × width × bytes per pixel bytes); the
  // number of rows filled.
  virtual int32 ReadRows(int32 firstRow, int32 count, uchar* buffer) = 0;
  virtual void Close() = 0;
};

}  // namespace hs
