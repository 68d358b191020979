#pragma once
// Tagged attributes of an image.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On image data (0x1707), persistent; also the wanted layout handed to the image reader. Values
// by tag (kImageTag...); resolutions are 16.16 fixed point.
class IImageAttributes : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IIMAGEATTRIBUTES;

  // False when the tag is not set.
  virtual bool16 GetTag(int32 tag, uint32* value) const = 0;
  virtual void SetTag(int32 tag, uint32 value) = 0;
  virtual void ClearTags() = 0;
};

}  // namespace hs
