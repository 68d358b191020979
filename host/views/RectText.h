#pragma once
// Rectangles and numbers as the journal shows them.

#include "host/base/PMRect.h"

#include <string>

namespace hs {

// "12" for whole numbers, else up to four decimals ("12.5").
std::string NumberText(PMReal value);
// "(x, y)".
std::string PointText(const PMPoint& point);
// "(left, top, right, bottom)".
std::string RectText(const PMRect& rect);

}  // namespace hs
