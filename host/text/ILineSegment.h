#pragma once
// A composed line's vertical segment.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

// On a composed line (0x2AA); y grows downwards.
class ILineSegment : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINESEGMENT;
  virtual PMReal GetTop() const = 0;
  virtual PMReal GetBottom() const = 0;
};

}  // namespace hs
