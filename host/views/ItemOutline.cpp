/*
 * Works out where a page item's outline lies, whether a point hits it and what its bounds become
 * when a handle is dragged. Of reads the bounds and the matrix once; the other methods only
 * calculate with that pair, so an outline must be taken anew after the item changes. Spread points
 * go through the inverse matrix first, so rotated and skewed items need no case of their own.
 */
#include "host/views/ItemOutline.h"

#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

// These four tests split a handle into the edges it moves: kTopLeft moves left and top, kRight
// moves the right edge alone.
bool HandleMovesLeft(Handle h) { return h == Handle::kTopLeft || h == Handle::kLeft || h == Handle::kBottomLeft; }
bool HandleMovesRight(Handle h) { return h == Handle::kTopRight || h == Handle::kRight || h == Handle::kBottomRight; }
bool HandleMovesTop(Handle h) { return h == Handle::kTopLeft || h == Handle::kTop || h == Handle::kTopRight; }
bool HandleMovesBottom(Handle h) { return h == Handle::kBottomLeft || h == Handle::kBottom || h == Handle::kBottomRight; }

}  // namespace

std::optional<ItemOutline> ItemOutline::Of(IDataBase* db, UID item) {
  if (!db || !db->IsValidUID(item)) return std::nullopt;
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  if (!geometry) return std::nullopt;
  const PMRect inner = geometry->GetPathBoundingBox();
  // A straight line has one zero side and still gets an outline; there is none only when both
  // sides are empty.
  if (inner.Width() <= 0 && inner.Height() <= 0) return std::nullopt;
  return ItemOutline{inner, layout::InnerToSpread(db, item)};
}

std::array<PMPoint, 4> ItemOutline::Corners() const {
  return {toSpread.Transform(PMPoint{inner.left, inner.top}), toSpread.Transform(PMPoint{inner.right, inner.top}),
          toSpread.Transform(PMPoint{inner.right, inner.bottom}), toSpread.Transform(PMPoint{inner.left, inner.bottom})};
}

PMPoint ItemOutline::HandleAt(Handle handle) const {
  // A handle that moves neither edge of an axis sits at its middle: for inner x from 0 to 100,
  // kTop is at 50.
  const PMReal x = HandleMovesLeft(handle) ? inner.left : HandleMovesRight(handle) ? inner.right : (inner.left + inner.right) / 2;
  const PMReal y = HandleMovesTop(handle) ? inner.top : HandleMovesBottom(handle) ? inner.bottom : (inner.top + inner.bottom) / 2;
  return toSpread.Transform(PMPoint{x, y});
}

bool ItemOutline::Contains(const PMPoint& spread, PMReal slack) const {
  const PMPoint p = toSpread.Inverse().Transform(spread);
  return p.x >= inner.left - slack && p.x <= inner.right + slack && p.y >= inner.top - slack && p.y <= inner.bottom + slack;
}

PMRect ItemOutline::Resized(Handle handle, const PMPoint& spreadDelta, bool keepProportion, PMReal smallest) const {
  // The distance in the item's own axes: the inverse's linear part only.
  const PMMatrix back = toSpread.Inverse();
  // Subtracting the image of (0, 0) removes the translation. If toSpread doubles and moves by 10,
  // a delta of 20 maps to 5 and the origin to -5, so dx is 10.
  const PMPoint origin = back.Transform(PMPoint{0, 0}), moved = back.Transform(spreadDelta);
  const PMReal dx = moved.x - origin.x, dy = moved.y - origin.y;
  PMRect r = inner;
  // A dragged edge stops `smallest` short of the opposite one, so the box cannot flip: left 0,
  // right 100, smallest 1 and dx 150 give left 99.
  if (HandleMovesLeft(handle)) r.left = std::min(inner.left + dx, inner.right - smallest);
  if (HandleMovesRight(handle)) r.right = std::max(inner.right + dx, inner.left + smallest);
  if (HandleMovesTop(handle)) r.top = std::min(inner.top + dy, inner.bottom - smallest);
  if (HandleMovesBottom(handle)) r.bottom = std::max(inner.bottom + dy, inner.top + smallest);
  // The factors below divide by both sides, so a line is resized freely.
  if (!keepProportion || inner.Width() <= 0 || inner.Height() <= 0) return r;
  const PMReal sx = r.Width() / inner.Width(), sy = r.Height() / inner.Height();
  const bool horizontal = HandleMovesLeft(handle) || HandleMovesRight(handle), vertical = HandleMovesTop(handle) || HandleMovesBottom(handle);
  if (horizontal && vertical) {
    // A corner: the larger factor for both sides, the opposite corner staying.
    const PMReal s = std::max(sx, sy);
    // For 100 x 50 dragged to 150 x 60, the factors are 1.5 and 1.2; 1.5 wins and gives 150 x 75.
    if (HandleMovesLeft(handle)) r.left = r.right - inner.Width() * s; else r.right = r.left + inner.Width() * s;
    if (HandleMovesTop(handle)) r.top = r.bottom - inner.Height() * s; else r.bottom = r.top + inner.Height() * s;
  } else if (horizontal) {
    // For 100 x 50 with the right edge dragged to 120, sx is 1.2 and half is 30: top and bottom
    // each move out by 5.
    const PMReal middle = (inner.top + inner.bottom) / 2, half = inner.Height() * sx / 2;
    r.top = middle - half;
    r.bottom = middle + half;
  } else {
    const PMReal middle = (inner.left + inner.right) / 2, half = inner.Width() * sy / 2;
    r.left = middle - half;
    r.right = middle + half;
  }
  return r;
}

}  // namespace hs
