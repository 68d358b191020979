/*
 * Pairs two parallel int lists, slot 1 for x and slot 2 for y, into points by a shared index.
 */
#include "soap/Commands/SDSketchPageGeometry.h"

#include <algorithm>

int SDSketchPageGeometry::GetPointCount() const
{
  const vys__array* xs = GetArray(1);
  const vys__array* ys = GetArray(2);
  if (xs == nullptr || ys == nullptr)
    return 0;
  // With 5 x values and 3 y values the count is 3, so each counted point has both coordinates.
  return std::min(xs->__sizeitem, ys->__sizeitem);
}

bool SDSketchPageGeometry::GetPoint(int j, int& x, int& y) const
{
  const vys__array* xs = GetArray(1);
  const vys__array* ys = GetArray(2);
  if (xs == nullptr || ys == nullptr)
    return false;
  x = xs->GetInt(j);
  y = ys->GetInt(j);
  return true;
}
