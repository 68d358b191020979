#pragma once
// The frame that stands for a graphic frame.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On frames (0xB30B): the stand-in answers the frame itself.
class IAlternateFrame : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IALTERNATEFRAME;

  virtual UID GetFrameUID() const = 0;
};

}  // namespace hs
