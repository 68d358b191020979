#pragma once
// The host's affine transformation matrix and the one geometry convention of the stand-in.
//
// A matrix (a, b, c, d, tx, ty) maps a point (x, y) to
//     (a·x + c·y + tx,  b·x + d·y + ty).
// Points are row vectors multiplied on the left, so "m1 then m2" is the product m1 × m2, and an
// item's inner-to-spread matrix is its inner-to-parent matrix times its parent's inner-to-spread
// matrix. Every transform, bounding-box and coordinate-space function of the stand-in follows
// this convention, so that a matrix a caller reads can be inverted and applied back.

#include "host/base/PMRect.h"

namespace hs {

class PMMatrix {
public:
  // The identity.
  constexpr PMMatrix() = default;
  constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
      : a_(a), b_(b), c_(c), d_(d), tx_(tx), ty_(ty) {}

  static constexpr PMMatrix Translation(PMReal dx, PMReal dy) { return {1, 0, 0, 1, dx, dy}; }
  static constexpr PMMatrix Scaling(PMReal sx, PMReal sy) { return {sx, 0, 0, sy, 0, 0}; }

  PMReal A() const { return a_; }
  PMReal B() const { return b_; }
  PMReal C() const { return c_; }
  PMReal D() const { return d_; }
  PMReal TX() const { return tx_; }
  PMReal TY() const { return ty_; }
  PMPoint GetTranslation() const { return {tx_, ty_}; }
  bool IsIdentity() const { return *this == PMMatrix(); }

  // This matrix then other: (this × other).
  PMMatrix operator*(const PMMatrix& other) const;
  // *this = *this then other.
  void PostConcat(const PMMatrix& other) { *this = *this * other; }
  // *this = other then *this.
  void PreConcat(const PMMatrix& other) { *this = other * *this; }
  // Appends a translation or a scaling about the origin (applied after this matrix).
  void Translate(PMReal dx, PMReal dy) { PostConcat(Translation(dx, dy)); }
  void Scale(PMReal sx, PMReal sy) { PostConcat(Scaling(sx, sy)); }
  void SetTranslation(const PMPoint& translation) {
    tx_ = translation.x;
    ty_ = translation.y;
  }
  // Replaces the matrix with its inverse; false (and unchanged) when it is singular.
  bool Invert();
  // The inverse; the identity for a singular matrix.
  PMMatrix Inverse() const;

  PMPoint Transform(const PMPoint& point) const;
  void TransformPoint(PMPoint& point) const { point = Transform(point); }
  // The axis-aligned bounding box of the rectangle's four transformed corners.
  PMRect Transform(const PMRect& rect) const;

  friend bool operator==(const PMMatrix&, const PMMatrix&) = default;

private:
  PMReal a_ = 1;
  PMReal b_ = 0;
  PMReal c_ = 0;
  PMReal d_ = 1;
  PMReal tx_ = 0;
  PMReal ty_ = 0;
};

}  // namespace hs
