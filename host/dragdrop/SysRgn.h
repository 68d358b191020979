#pragma once
// Native regions: opaque handles to a list of rectangles.

#include "host/base/PMRect.h"

#include <vector>

namespace hs {

struct RegionRects;
// A region handle; null is no region. The one who makes it deletes it.
using SysRgn = RegionRects*;

SysRgn NewRectRegion(const PMRect& rect);
void AddRectToRegion(SysRgn region, const PMRect& rect);
void DeleteRegion(SysRgn region);
std::vector<PMRect> GetRegionRects(SysRgn region);

}  // namespace hs
