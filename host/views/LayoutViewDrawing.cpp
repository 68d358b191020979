/*
 * Renders a layout view's current spread into a caller's pixel rows, whole or just one box of it.
 * The whole-view call sizes the buffer and passes a full box to the partial one, which clips the
 * box, turns its corner and size into spread coordinates and has the export renderer write
 * straight into the matching rows. On failure the box is filled with pasteboard grey and the error
 * string says why.
 */
#include "host/views/LayoutViewDrawing.h"

#include "host/views/LayoutViewColours.h"

#include "host/database/IDataBase.h"
#include "host/export/detail/RenderOutput.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/views/ILayoutControlData.h"

#include <algorithm>

namespace hs {

PixelBox PixelBox::Intersect(const PixelBox& other) const {
  const int32 left = std::max(x, other.x), top = std::max(y, other.y);
  const int32 right = std::min(x + width, other.x + other.width), bottom = std::min(y + height, other.y + other.height);
  // Boxes that merely touch share no pixel: x 0 with width 10 against x 10 gives left 10 and right
  // 10, so the result is the empty default box.
  if (right <= left || bottom <= top) return PixelBox{};
  return PixelBox{left, top, right - left, bottom - top};
}

PixelBox PixelBox::Union(const PixelBox& other) const {
  // An empty box is skipped, not merged: its default corner at (0, 0) would stretch the result to
  // the origin.
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return other;
  const int32 left = std::min(x, other.x), top = std::min(y, other.y);
  const int32 right = std::max(x + width, other.x + other.width), bottom = std::max(y + height, other.y + other.height);
  return PixelBox{left, top, right - left, bottom - top};
}

bool DrawLayoutView(const ILayoutControlData& view, int32 width, int32 height, std::vector<uint32>& pixels, std::string& error) {
  width = std::max<int32>(width, 1);
  height = std::max<int32>(height, 1);
  pixels.resize(std::size_t(width) * height);
  return DrawLayoutViewPart(view, width, height, PixelBox{0, 0, width, height}, pixels, error);
}

bool DrawLayoutViewPart(const ILayoutControlData& view, int32 width, int32 height, const PixelBox& part,
                        std::vector<uint32>& pixels, std::string& error) {
  error.clear();
  width = std::max<int32>(width, 1);
  height = std::max<int32>(height, 1);
  const uint32 pasteboard = LayoutViewColours::Current().pasteboard;
  PixelBox box = part.Intersect(PixelBox{0, 0, width, height});
  // A buffer of another size cannot hold this picture, so it is refilled and the box grows to the
  // whole view.
  if (pixels.size() != std::size_t(width) * height) {
    pixels.assign(std::size_t(width) * height, pasteboard);
    box = PixelBox{0, 0, width, height};
  }
  if (box.IsEmpty()) return true;
  const auto fill = [&] {
    for (int32 y = box.y; y < box.y + box.height; ++y)
      std::fill_n(pixels.begin() + std::ptrdiff_t(y) * width + box.x, box.width, pasteboard);
  };
  const UIDRef document = view.GetDocument();
  IDataBase* db = document.GetDataBase();
  const UID spread = view.GetSpread();
  if (document.IsNull() || !db->IsValidUID(spread)) {
    fill();
    error = "the view has no document";
    return false;
  }
  const PMReal zoom = view.GetZoom();
  const PMMatrix toSpread = layout::SpreadToPasteboard(db, spread).Inverse();
  const PMPoint topLeft = toSpread.Transform(view.ViewToPasteboard(PMPoint{PMReal(box.x), PMReal(box.y)}));
  exporting::Scene scene;
  scene.db = db;
  scene.spread = spread;
  // Pixels divided by the zoom give spread units: a box 200 pixels wide at zoom 2 covers 100.
  scene.area = PMRect{topLeft.x, topLeft.y, topLeft.x + box.width / zoom, topLeft.y + box.height / zoom};
  scene.drawEvents = DrawMode::kScreen;
  scene.cullToArea = true;
  exporting::ViewBackground background;
  for (UID page : layout::PagesOf(db, spread)) background.paper.push_back(layout::BoundsInSpread(db, page));
  background.pasteboardGrey = pasteboard & 0xFF;
  // The target starts at the box's first pixel while the row stride stays the full view width, so
  // pixels beside the box are skipped.
  if (!exporting::RenderViewPixels(scene, zoom, background, box.width, box.height,
                                   pixels.data() + std::ptrdiff_t(box.y) * width + box.x, width, error)) {
    fill();
    return false;
  }
  return true;
}

}  // namespace hs
