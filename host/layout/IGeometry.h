#pragma once
// The path bounds and stroke of a layout object.

#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On pages and page items (0x16C8), in the object's inner coordinates. A group's bounds are the
// union of its children's bounds in its coordinates, a spread's the union of its pages' (both
// derived, not settable). The stroke bounding box is the path bounds inflated by half the stroke
// weight on every side.
class IGeometry : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGEOMETRY;

  virtual PMRect GetPathBoundingBox() const = 0;
  // The path bounds under the matrix (the bounding box of the four transformed corners).
  virtual PMRect GetBBox(const PMMatrix& innerTo) const = 0;
  virtual PMRect GetStrokeBoundingBox() const = 0;
  virtual PMRect GetStrokeBoundingBox(const PMMatrix& innerTo) const = 0;
  virtual PMReal GetStrokeWeight() const = 0;
  // Ignored on groups and spreads.
  virtual void SetPathBoundingBox(const PMRect& bounds) = 0;
  virtual void SetStrokeWeight(PMReal weight) = 0;
};

}  // namespace hs
