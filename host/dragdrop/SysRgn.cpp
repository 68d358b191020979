/*
 * Keeps a region as a heap-allocated vector of rectangles in the order added, without merging
 * overlaps; reading gives a copy, empty for null.
 */
#include "host/dragdrop/SysRgn.h"

namespace hs {

struct RegionRects {
  std::vector<PMRect> rects;
};

SysRgn NewRectRegion(const PMRect& rect) { return new RegionRects{{rect}}; }

void AddRectToRegion(SysRgn region, const PMRect& rect) {
  if (region) region->rects.push_back(rect);
}

void DeleteRegion(SysRgn region) { delete region; }

std::vector<PMRect> GetRegionRects(SysRgn region) { return region ? region->rects : std::vector<PMRect>(); }

}  // namespace hs
