/*
 * Formats numbers, points and rectangles as text, with NumberText shaping the numbers and the
 * other two adding brackets and commas.
 */
#include "host/views/RectText.h"

#include <cmath>
#include <cstdio>

namespace hs {

std::string NumberText(PMReal value) {
  // The limit keeps the cast within the range of a long long.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string out(text);
  while (!out.empty() && out.back() == '0') out.pop_back();
  return out;
}

std::string PointText(const PMPoint& point) { return "(" + NumberText(point.x) + ", " + NumberText(point.y) + ")"; }

std::string RectText(const PMRect& rect) {
  return "(" + NumberText(rect.left) + ", " + NumberText(rect.top) + ", " + NumberText(rect.right) + ", " +
         NumberText(rect.bottom) + ")";
}

}  // namespace hs
