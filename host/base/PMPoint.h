#pragma once
// A point in the host's coordinate space.

#include "host/base/HostTypes.h"

namespace hs {

struct PMPoint {
  PMReal x = 0;
  PMReal y = 0;

  PMReal X() const { return x; }
  PMReal Y() const { return y; }
  friend bool operator==(const PMPoint&, const PMPoint&) = default;
};

}  // namespace hs
