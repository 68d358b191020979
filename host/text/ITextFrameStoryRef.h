#pragma once
// The story of a text frame.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On the text frame (0xCA13): the reference of its story.
class ITextFrameStoryRef : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTFRAMESTORYREF;
  virtual UIDRef GetStoryRef() const = 0;
};

}  // namespace hs
