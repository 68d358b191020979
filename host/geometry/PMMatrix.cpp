/*
 * Composes, inverts and applies affine maps, all under the row-vector convention, so the formulas
 * here must change together.
 */
#include "host/geometry/PMMatrix.h"

#include <algorithm>
#include <cmath>

namespace hs {

PMMatrix PMMatrix::operator*(const PMMatrix& o) const {
  // (x, y) -> this -> (x', y') -> o: x'' = o.a·x' + o.c·y' + o.tx.
  return {a_ * o.a_ + b_ * o.c_,
          a_ * o.b_ + b_ * o.d_,
          c_ * o.a_ + d_ * o.c_,
          c_ * o.b_ + d_ * o.d_,
          tx_ * o.a_ + ty_ * o.c_ + o.tx_,
          tx_ * o.b_ + ty_ * o.d_ + o.ty_};
}

bool PMMatrix::Invert() {
  const PMReal det = a_ * d_ - b_ * c_;
  // Only an exact zero, infinite or NaN determinant is refused; a tiny non-zero one still inverts.
  if (det == 0 || !std::isfinite(det)) return false;
  // Built whole before the assignment, as each entry reads the old values. For a = d = 2, tx = 10
  // and the rest 0, det is 4, a becomes 0.5 and tx -5, so x = 3 goes to 16 and back to 3.
  const PMMatrix inverse(d_ / det, -b_ / det, -c_ / det, a_ / det, (c_ * ty_ - d_ * tx_) / det,
                         (b_ * tx_ - a_ * ty_) / det);
  *this = inverse;
  return true;
}

PMMatrix PMMatrix::Inverse() const {
  PMMatrix inverse = *this;
  return inverse.Invert() ? inverse : PMMatrix();
}

PMPoint PMMatrix::Transform(const PMPoint& p) const { return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_}; }

PMRect PMMatrix::Transform(const PMRect& r) const {
  const PMPoint corners[] = {Transform(PMPoint{r.left, r.top}), Transform(PMPoint{r.right, r.top}),
                             Transform(PMPoint{r.left, r.bottom}), Transform(PMPoint{r.right, r.bottom})};
  // Starting from a corner, not from zeros, keeps the origin out of the box unless the corners
  // reach it.
  PMRect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const PMPoint& c : corners) {
    out.left = std::min(out.left, c.x);
    out.top = std::min(out.top, c.y);
    out.right = std::max(out.right, c.x);
    out.bottom = std::max(out.bottom, c.y);
  }
  return out;
}

}  // namespace hs
