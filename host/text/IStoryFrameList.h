#pragma once
// The text frames of a story.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

// On a story, persistent: its text frames in thread order.
class IStoryFrameList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTORYFRAMELIST;
  virtual const std::vector<UID>& GetFrames() const = 0;
  virtual void SetFrames(const std::vector<UID>& frames) = 0;
};

}  // namespace hs
