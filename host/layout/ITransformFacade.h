#pragma once
// An object's bounding box in one call.

#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IGeometry;

// On pages and page items (0x16CA).
class ITransformFacade : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRANSFORMFACADE;

  enum CoordinateSpace : int32 { kInnerSpace = 1, kParentSpace = 2, kSpreadSpace = 3, kPasteboardSpace = 4 };
  enum BoundsKind : int32 { kPathBounds = 1, kStrokeBounds = 2 };

  // The geometry's path (or stroke) bounds, transformed by the extra matrix in inner
  // coordinates and then into the space. An empty rectangle without geometry or for an unknown
  // code.
  virtual PMRect GetBoundingBox(const IGeometry* geometry, const PMMatrix& extra, int32 space, int32 kind) const = 0;
};

}  // namespace hs
