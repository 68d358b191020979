#pragma once
// The vertical extent of a composed line (y grows downwards).

#include "host/base/HostTypes.h"

namespace hs {

class PMLineSeg {
public:
  PMLineSeg() = default;
  PMLineSeg(PMReal top, PMReal bottom) : top_(top), bottom_(bottom) {}
  PMReal Top() const { return top_; }
  PMReal Bottom() const { return bottom_; }
  // The line's height.
  PMReal DeltaY() const { return bottom_ - top_; }
  friend bool operator==(const PMLineSeg&, const PMLineSeg&) = default;

private:
  PMReal top_ = 0;
  PMReal bottom_ = 0;
};

}  // namespace hs
