#pragma once
// The image data of placed content.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On placed content (0x170A).
class IPlacedImage : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPLACEDIMAGE;

  // The UID of the image data object (class 0x1706); kInvalidUID for content that is not a raster
  // image (PDF and EPS have none).
  virtual UID GetImageDataUID() const = 0;
  virtual void SetImageDataUID(UID data) = 0;
};

}  // namespace hs
