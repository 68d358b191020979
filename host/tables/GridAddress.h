#pragma once
// Places in a table's grid.

#include "host/base/HostTypes.h"

namespace hs {

// A cell's row and column.
struct GridAddress {
  int32 row = 0;
  int32 col = 0;
  friend bool operator==(const GridAddress&, const GridAddress&) = default;
};

// A rectangle of the grid: [topRow, bottomRow) x [leftCol, rightCol).
struct GridArea {
  int32 topRow = 0;
  int32 leftCol = 0;
  int32 bottomRow = 0;
  int32 rightCol = 0;
  bool Contains(const GridAddress& a) const { return a.row >= topRow && a.row < bottomRow && a.col >= leftCol && a.col < rightCol; }
  GridAddress TopLeft() const { return {topRow, leftCol}; }
  friend bool operator==(const GridArea&, const GridArea&) = default;
};

}  // namespace hs
