#include "host/export/detail/PageWalk.h"

#include <algorithm>

#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/ILink.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/IColorUtils.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/IItemVisibility.h"
#include "host/text/IFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"

namespace hs::exporting {

namespace {

bool IsHidden(IDataBase* db, UID item) {
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  return visibility && visibility->IsHidden();
}

// The item's fill as RGB; false when it has none the host can convert.
bool FillOf(IDataBase* db, UID item, PMReal rgb[3]) {
  InterfacePtr<IFillData> fill(UIDRef(db, item), IID_IFILLDATA);
  if (!fill || fill->GetFillSwatch() == kInvalidUID) return false;
  InterfacePtr<IColorData> color(UIDRef(db, fill->GetFillSwatch()), IID_ICOLORDATA);
  if (!color) return false;
  std::vector<PMReal> out = color->GetColorData();
  if (color->GetColorSpace() != kColorSpaceRGB) {
    InterfacePtr<IColorUtils> utils(UtilsBoss::QueryUtils<IColorUtils>());
    std::vector<PMReal> converted;
    if (!utils || !utils->ConvertToRGB(color->GetColorSpace(), out, layout::DocumentOf(db), converted)) return false;
    out = converted;
  }
  if (out.size() < 3) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = std::clamp<PMReal>(out[i], 0, 1);
  return true;
}

// Placed content: the file's pixels or page, or the placeholder when the link is missing or out
// of date, or the content is not raster or PDF (PostScript is never interpreted).
void DrawContent(IDataBase* db, UID content, const PMMatrix& toSpread, const PMRect& bounds, Painter& painter) {
  const UID link = links::LinkOf(db, content);
  if (link != kInvalidUID) {
    InterfacePtr<ILink> state(UIDRef(db, link), IID_ILINK);
    if (!state || state->GetStatus() != 1) return painter.Placeholder(toSpread, bounds);
  }
  std::vector<uchar> bytes;
  std::string error;
  if (!links::ContentBytes(db, content, bytes, error)) return painter.Placeholder(toSpread, bounds);
  const links::ContentKind kind = links::DetectContent(bytes);
  if (links::IsRaster(kind)) {
    int32 width = 0, height = 0;
    std::vector<uchar> rgb;
    if (links::DecodeRaster(kind, bytes, false, width, height, rgb, error)) {
      return painter.Image(toSpread, bounds, width, height, rgb);
    }
  } else if (kind == links::ContentKind::kPDF && painter.PdfPage(toSpread, bounds, bytes)) {
    return;
  }
  painter.Placeholder(toSpread, bounds);
}

// The composed lines the frame shows, each drawn at its place with a hyphen where it ends in one;
// line ends and break characters are not drawn.
void DrawLines(IDataBase* db, UID frame, const ITextFrameColumn& column, const PMMatrix& toSpread, Painter& painter) {
  InterfacePtr<ITextModel> model(UIDRef(db, column.GetStoryUID()), IID_ITEXTMODEL);
  InterfacePtr<IFrameList> frames(model, IID_IFRAMELIST);
  if (!model || !frames) return;
  const text::Composition& composition = frames->GetComposition();
  const std::string font = Base14Font({}, false, false);
  for (const text::ComposedLine& line : composition.lines) {
    // Footnote lines (after the primary text) lie below their frame: not drawn.
    if (line.start >= composition.textEnd || composition.frames[static_cast<size_t>(line.frame)].frame != frame) continue;
    std::wstring shown;
    for (wchar_t c : model->GetText(line.start, line.span).GetWString()) {
      if (c != L'\r' && c != L'\n' && c != 0x2029 && (c < 0xE000 || c > 0xF8FF)) shown += c;
    }
    if (line.hyphenated) shown += L'-';
    painter.TextLine(toSpread, line.left, line.baseline, PMString(shown).GetUTF8String(), font, line.pointSize);
  }
}

}  // namespace

void WalkItem(IDataBase* db, UID item, Painter& painter) {
  if (!db || !db->IsValidUID(item) || IsHidden(db, item) || db->GetClass(item) == kGuideItemBoss) return;
  painter.BeginItem(item);
  const PMMatrix toSpread = layout::InnerToSpread(db, item);
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  const PMRect bounds = geometry ? geometry->GetPathBoundingBox() : PMRect();
  const bool isContent = links::ContentOf(db, item) == item;
  if (geometry && db->GetClass(item) != kGroupItemBoss && !isContent) {
    PMReal rgb[3];
    painter.Shape(toSpread, bounds, FillOf(db, item, rgb) ? rgb : nullptr, geometry->GetStrokeWeight());
  }
  if (geometry && isContent) {
    DrawContent(db, item, toSpread, bounds, painter);
  } else if (InterfacePtr<ITextFrameColumn> column{UIDRef(db, item), IID_ITEXTFRAMECOLUMN}) {
    // A text frame without geometry of its own shows its text in the frame that holds it.
    const UID holder = geometry ? item : layout::ParentOf(db, item);
    DrawLines(db, item, *column, layout::InnerToSpread(db, holder), painter);
  }
  const std::vector<UID> children = layout::ChildrenOf(db, item);
  const bool clip = geometry && db->GetClass(item) != kGroupItemBoss && !children.empty();
  if (clip) painter.PushClip(toSpread, bounds);
  for (UID child : children) WalkItem(db, child, painter);
  if (clip) painter.PopClip();
  painter.EndItem(item);
}

void WalkSpread(IDataBase* db, UID spread, Painter& painter) {
  if (!db || !db->IsValidUID(spread)) return;
  painter.BeginSpread(spread);
  for (UID layer : layout::ChildrenOf(db, spread)) {
    InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, layer), IID_ISPREADLAYER);
    if (!spreadLayer || spreadLayer->IsGuideLayer()) continue;
    painter.BeginLayer(layer);
    for (UID item : layout::ChildrenOf(db, layer)) WalkItem(db, item, painter);
    painter.EndLayer(layer);
  }
  painter.EndSpread(spread);
}

std::string Base14Font(const std::string& family, bool bold, bool italic) {
  if (family == "Times New Roman") {
    return bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
  }
  return bold && italic ? "Helvetica-BoldOblique" : bold ? "Helvetica-Bold" : italic ? "Helvetica-Oblique" : "Helvetica";
}

}  // namespace hs::exporting
