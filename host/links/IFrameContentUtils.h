#pragma once
// Fitting placed content to its frame.

#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C56). Both run a command; 0 on success.
class IFrameContentUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFRAMECONTENTUTILS;

  // The content of each frame takes the frame's bounds.
  virtual ErrorCode FitContentToFrame(const UIDList& frames) = 0;
  // The content of each frame sits at the frame's top-left at its own size (as placed).
  virtual ErrorCode ResetContent(const UIDList& frames) = 0;
};

}  // namespace hs
