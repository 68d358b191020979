#pragma once
// Moving and transforming page items.

#include "host/base/UIDList.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C59). Each change is one undoable command.
class ITransformUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRANSFORMUTILS;

  // Moves the items by the translation (spread coordinates) with the translate command (0x2C44).
  // The two settings are accepted as the host takes them (3 and 2).
  virtual ErrorCode MoveItems(const UIDList& items, const PMPoint& delta, int32 setting1 = 3, int32 setting2 = 2) = 0;
  // Applies the matrix to the items in spread coordinates, about the spread's origin. The
  // coordinate-space record kind (3), origin record kind (2) and mode (2) are accepted as the host
  // takes them.
  virtual ErrorCode TransformItems(const UIDList& items, int32 coordinateSpaceKind, int32 originKind,
                                   const PMMatrix& matrix, int32 mode) = 0;
  // Whether a unit (identity) transform still applies in the mode: always true.
  virtual bool16 DoesUnitTransformApply(int32 mode) const = 0;
};

}  // namespace hs
