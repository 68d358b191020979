#pragma once
// The coordinate spaces of a layout object.

#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On spreads, spread layers, pages and page items (0x2C07). Inner-to-spread is the product of the
// inner-to-parent matrices up to the spread (the object's own first). The pasteboard holds the
// spreads of a list one under the other, 72 points apart: a spread's inner-to-pasteboard matrix
// is the translation that puts its bounds' top at the end of the previous spread plus the gap
// (the first spread's top at its own top). Master spreads are stacked the same way on their own.
class ITransform : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRANSFORM;

  static constexpr PMReal kSpreadGap = 72;

  virtual PMMatrix GetInnerToParentMatrix() const = 0;
  virtual void SetInnerToParentMatrix(const PMMatrix& matrix) = 0;
  virtual PMMatrix GetInnerToSpreadMatrix() const = 0;
  virtual PMMatrix GetInnerToPasteboardMatrix() const = 0;
};

}  // namespace hs
