#pragma once
// Composes a story's frame list.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

// On a story (0x241).
class IFrameListComposer : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFRAMELISTCOMPOSER;
  // Recomposes from the first damaged index through the last frame; nothing when composed.
  virtual void RecomposeThruLastFrame() = 0;
};

}  // namespace hs
