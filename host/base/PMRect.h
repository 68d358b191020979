#pragma once
// An axis-aligned rectangle in the host's coordinate space.

#include "host/base/PMPoint.h"

#include <algorithm>

namespace hs {

// left <= right and top <= bottom for a normal rectangle; y grows downwards.
struct PMRect {
  PMReal left = 0;
  PMReal top = 0;
  PMReal right = 0;
  PMReal bottom = 0;

  PMReal Left() const { return left; }
  PMReal Top() const { return top; }
  PMReal Right() const { return right; }
  PMReal Bottom() const { return bottom; }
  PMReal Width() const { return right - left; }
  PMReal Height() const { return bottom - top; }
  PMPoint GetCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // The smallest rectangle holding both.
  PMRect Union(const PMRect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  friend bool operator==(const PMRect&, const PMRect&) = default;
};

}  // namespace hs
