#pragma once
// The vertical segment of a line, asked of its owner.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/PMLineSeg.h"

namespace hs {

// On a composed line's owner (0x24C).
class IComposedLineGeometry : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSEDLINEGEOMETRY;
  // Slot 10.
  virtual PMLineSeg GetLineSeg() const = 0;
};

}  // namespace hs
