#pragma once
// A page item's outline along its own axes, its eight handles and the resize they make.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

#include <array>
#include <optional>

namespace hs {

class IDataBase;

// The handles, numbered as a person reads them: the top-left corner, the top edge's middle, the
// top-right corner, the left and the right edge's middles, the bottom-left corner, the bottom
// edge's middle, the bottom-right corner.
enum class Handle { kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };
// How many handles there are (Handle's values run from 0 to kHandleCount - 1).
inline constexpr int32 kHandleCount = 8;

// A page item's path bounds in its inner coordinates and the matrix taking them to its spread: a
// rotated or skewed item is outlined, selected and resized along its own axes. Plain data.
struct ItemOutline {
  PMRect inner;
  PMMatrix toSpread;

  // The item's outline; none when the item has no bounds of its own.
  static std::optional<ItemOutline> Of(IDataBase* db, UID item);

  // The four corners in spread coordinates: top-left, top-right, bottom-right, bottom-left.
  std::array<PMPoint, 4> Corners() const;
  // A handle's place in spread coordinates.
  PMPoint HandleAt(Handle handle) const;
  // Whether the spread point lies inside the outline, or within `slack` (inner units) of it.
  bool Contains(const PMPoint& spread, PMReal slack) const;

  // The inner bounds after the handle was dragged by the spread distance: the edges the handle
  // holds follow it, the others stay. With keepProportion a corner scales both sides by the
  // larger of its two factors (the opposite corner stays) and an edge scales the other side by
  // its own factor about that side's middle. Never narrower or lower than `smallest`.
  PMRect Resized(Handle handle, const PMPoint& spreadDelta, bool keepProportion, PMReal smallest = 1) const;
};

}  // namespace hs
