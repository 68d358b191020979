#include "host/views/LayoutViewDrawing.h"

#include "host/database/IDataBase.h"
#include "host/export/detail/RenderOutput.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/views/ILayoutControlData.h"

#include <algorithm>

namespace hs {

bool DrawLayoutView(const ILayoutControlData& view, int32 width, int32 height, std::vector<uint32>& pixels, std::string& error) {
  error.clear();
  width = std::max<int32>(width, 1);
  height = std::max<int32>(height, 1);
  pixels.assign(std::size_t(width) * height, kPasteboardColour);
  const UIDRef document = view.GetDocument();
  IDataBase* db = document.GetDataBase();
  const UID spread = view.GetSpread();
  if (document.IsNull() || !db->IsValidUID(spread)) {
    error = "the view has no document";
    return false;
  }
  const PMReal zoom = view.GetZoom();
  const PMMatrix toSpread = layout::SpreadToPasteboard(db, spread).Inverse();
  const PMPoint topLeft = toSpread.Transform(view.ViewToPasteboard(PMPoint{0, 0}));
  exporting::Scene scene;
  scene.db = db;
  scene.spread = spread;
  scene.area = PMRect{topLeft.x, topLeft.y, topLeft.x + width / zoom, topLeft.y + height / zoom};
  scene.drawEvents = DrawMode::kScreen;
  exporting::ViewBackground background;
  for (UID page : layout::PagesOf(db, spread)) background.paper.push_back(layout::BoundsInSpread(db, page));
  background.pasteboardGrey = kPasteboardColour & 0xFF;
  exporting::RgbPixels rgb;
  if (!exporting::RenderPixels(scene, zoom, zoom, 72, rgb, error, &background)) return false;
  const int32 rows = std::min(rgb.height, height), cols = std::min(rgb.width, width);
  for (int32 y = 0; y < rows; ++y) {
    const uchar* in = rgb.bytes.data() + std::size_t(y) * rgb.rowBytes;
    uint32* out = pixels.data() + std::size_t(y) * width;
    for (int32 x = 0; x < cols; ++x, in += 3) out[x] = (uint32(in[0]) << 16) | (uint32(in[1]) << 8) | in[2];
  }
  return true;
}

}  // namespace hs
