#pragma once
// What a graphic frame holds.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On frames (0x16CD): answering it makes an item a graphic frame. A frame's content is its first
// child (placed content); text frames come with the text tier.
class IGraphicFrameData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGRAPHICFRAMEDATA;

  virtual bool16 IsGraphicFrame() const = 0;
  // The UID of the frame's text frame; kInvalidUID for a frame that is not a text frame.
  virtual UID GetTextContentUID() const = 0;
  // kInvalidUID for an empty frame.
  virtual UID GetContentUID() const = 0;
  virtual bool16 HasContent() const = 0;
};

}  // namespace hs
