#include "host/export/detail/PageWalk.h"

#include <algorithm>
#include <map>

#include "host/database/IDataBase.h"
#include "host/export/detail/DecodedRasters.h"
#include "host/export/detail/PngSamples.h"
#include "host/documents/DocumentConstants.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IPageList.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IContentProxy.h"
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
#include "host/text/detail/StoryData.h"
#include "host/base/Utf16.h"
#include "host/fonts/detail/FontFace.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs::exporting {

namespace {

bool IsHidden(IDataBase* db, UID item) {
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  return visibility && visibility->IsHidden();
}

// Whether a PDF reader decodes the JPEG as the host does, its bytes unchanged (DCTDecode): a
// sequential or progressive Huffman frame of 8-bit samples, one grey or three colour components,
// of the size its header was read as, grey or in an RGB colour space. Lossless, hierarchical and arithmetic-coded
// frames, CMYK and 12-bit samples are decoded by the host instead. colours: the components.
bool JpegFitsPdf(const std::vector<uchar>& jpeg, const links::RasterInfo& info, int32& colours) {
  const std::size_t size = jpeg.size();
  if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (jpeg[at] != 0xFF) return false;
    const uchar marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const std::size_t length = (std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (length < 2 || at + 2 + length > size) return false;
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (length < 8) return false;
      const uchar* frame = jpeg.data() + at + 4;
      const int32 precision = frame[0];
      const int32 height = (int32(frame[1]) << 8) | frame[2];
      const int32 width = (int32(frame[3]) << 8) | frame[4];
      const int32 components = frame[5];
      if (precision != 8 || width != info.width || height != info.height || info.alpha) return false;
      // One component is grey whatever the header was read as.
      if (components == 1 && (info.colorSpace == kImageColorSpaceGray || info.colorSpace == kImageColorSpaceRGB)) {
        colours = 1;
        return true;
      }
      if (components == 3 && info.colorSpace == kImageColorSpaceRGB) {
        colours = 3;
        return true;
      }
      return false;
    }
    // Any other frame, or the scan before a frame.
    if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
        marker == 0xDA || marker == 0xD9)
      return false;
    at += 2 + length;
  }
  return false;
}

// Placed content: the file's pixels or page; when the linked file cannot be read (it is not where
// the link says, as in a document opened away from the folder it was placed from), the screen
// proxy the document keeps of it; the placeholder when the link is out of date, there is neither
// file nor proxy, or the content is not raster or PDF (PostScript is never interpreted).
void DrawContent(IDataBase* db, UID content, const PMMatrix& toSpread, const PMRect& bounds, Painter& painter) {
  const UID link = links::LinkOf(db, content);
  if (link != kInvalidUID) {
    InterfacePtr<ILink> state(UIDRef(db, link), IID_ILINK);
    if (!state || state->GetStatus() != 1) return painter.Placeholder(toSpread, bounds);
  }
  std::vector<uchar> bytes;
  std::string error;
  if (!links::ContentBytes(db, content, bytes, error)) {
    InterfacePtr<IContentProxy> proxy(UIDRef(db, content), IID_ICONTENTPROXY);
    if (!proxy || proxy->GetPng().empty()) return painter.Placeholder(toSpread, bounds);
    bytes = proxy->GetPng();
  }
  const links::ContentKind kind = links::DetectContent(bytes);
  if (links::IsRaster(kind)) {
    // Into a PDF, a PNG within the decoder's limits goes as its compressed samples.
    if (kind == links::ContentKind::kPNG && painter.KeepsDeflatedImages()) {
      PngSamples samples;
      links::RasterInfo info;
      if (samples.Read(bytes) && links::ReadRasterInfo(kind, bytes, info, error) &&
          painter.DeflatedImage(toSpread, bounds, samples))
        return;
    }
    // Into a PDF, an 8-bit grey or colour JPEG goes as its own bytes.
    if (kind == links::ContentKind::kJPEG && painter.KeepsDeflatedImages()) {
      links::RasterInfo info;
      int32 colours = 0;
      if (links::ReadRasterInfo(kind, bytes, info, error) && JpegFitsPdf(bytes, info, colours) &&
          painter.JpegImage(toSpread, bounds, info.width, info.height, colours, bytes))
        return;
    }
    // Into a PDF, any other picture goes as its rows deflated, once for all the PDFs that show it.
    if (painter.KeepsDeflatedImages()) {
      std::string failure;
      const auto rows = DecodedRasters::Shared().Deflate(kind, bytes, failure);
      if (rows && painter.DeflatedRows(toSpread, bounds, rows->width, rows->height, rows->deflated)) return;
      // A file that cannot be decoded is not decoded again.
      if (!rows && !failure.empty()) return painter.Placeholder(toSpread, bounds);
    }
    if (const auto pixels = DecodedRasters::Shared().Decode(kind, bytes, error)) {
      return painter.Image(toSpread, bounds, pixels->width, pixels->height, pixels->rgb);
    }
  } else if (kind == links::ContentKind::kPDF && painter.PdfPage(toSpread, bounds, bytes)) {
    return;
  }
  painter.Placeholder(toSpread, bounds);
}

void WalkAt(IDataBase* db, UID item, const PMMatrix& toSpread, Painter& painter);

// A swatch as RGB; false when it is none or one the host cannot convert.
bool SwatchRgb(IDataBase* db, UID swatch, PMReal rgb[3]) {
  if (swatch == kInvalidUID) return false;
  InterfacePtr<IColorData> color(UIDRef(db, swatch), IID_ICOLORDATA);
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

// The item's fill as RGB; false when it has none the host can convert.
bool FillOf(IDataBase* db, UID item, PMReal rgb[3]) {
  InterfacePtr<IFillData> fill(UIDRef(db, item), IID_IFILLDATA);
  return fill && SwatchRgb(db, fill->GetFillSwatch(), rgb);
}

constexpr ClassID kTextColourAttr{0x1B01};
constexpr char16_t kPageNumberMarker = 0x0018;

// The text colour swatch at the index as RGB (black when it has none the host can convert).
void ColourAt(IDataBase* db, ITextScanner* scanner, int32 index, PMReal rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  IComposedStyle* style = scanner ? scanner->QueryStyleAt(index, nullptr) : nullptr;
  if (!style) return;
  InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(style->QueryAttribute(kTextColourAttr, IID_ITEXTATTRUID)));
  if (colour) SwatchRgb(db, colour->Get(), rgb);
}

// The folio a master page's page number marker shows while the walk draws a page's master items;
// null otherwise.
thread_local const std::u16string* tFolio = nullptr;

class FolioScope {
public:
  explicit FolioScope(const std::u16string* folio) : before_(tFolio) { tFolio = folio; }
  ~FolioScope() { tFolio = before_; }
  FolioScope(const FolioScope&) = delete;
  FolioScope& operator=(const FolioScope&) = delete;

private:
  const std::u16string* before_;
};

// What a line of a story draws: its glyph runs as composition placed them, each in its face,
// size and colour; the frames of its inlines standing on the baseline where their U+FFFC is; its
// tables (their cells, borders and cell text) below the line's top where their anchor is. While a
// page's master items are drawn, a page number marker shows the page's folio (the rest of the line
// moving by the difference, its alignment kept). `holder` takes the frame's inner coordinates to
// the spread's.
class LineDrawer {
public:
  LineDrawer(IDataBase* db, UID story, ITextModel& model, const PMMatrix& holder, Painter& painter)
      : db_(db), story_(story), model_(model), holder_(holder), painter_(painter),
        scanner_(UIDRef(db, story), IID_ITEXTSCANNER) {}

  void Line(const text::ComposedLine& line) {
    const std::u16string& units = model_.GetData().Units();
    const int32 end = std::min<int32>(line.start + line.span, static_cast<int32>(units.size()));
    Glyphs(line);
    for (int32 i = std::max<int32>(line.start, 0); i < end; ++i) {
      const char16_t c = units[static_cast<size_t>(i)];
      if (c != kTextChar_ObjectReplacement && c != kTextChar_TableAnchor) continue;
      const text::OwnedItem* owned = model_.GetData().OwnedAt(i);
      if (!owned) continue;
      const size_t k = static_cast<size_t>(i - line.start);
      const PMReal x = k < line.charX.size() ? line.charX[k] : line.left;
      if (c == kTextChar_ObjectReplacement) {
        Inline(owned->uid, x, line);
      } else {
        IComposedStyle* style = scanner_ ? scanner_->QueryStyleAt(i, nullptr) : nullptr;
        Table(owned->uid, x, line, style ? style->GetPointSize() : 12);
      }
    }
  }

private:
  // The line's glyph runs, a run a call to the painter.
  void Glyphs(const text::ComposedLine& line) {
    const std::u16string& units = model_.GetData().Units();
    const std::vector<text::GlyphRun>* runs = &line.runs;
    std::vector<text::GlyphRun> withFolio;
    if (tFolio && HasMarker(line, units)) {
      withFolio = WithFolio(line, units, *tFolio);
      runs = &withFolio;
    }
    for (const text::GlyphRun& run : *runs) {
      if (!run.face || run.glyphs.empty()) continue;
      TextGlyphs glyphs;
      glyphs.face = run.face;
      glyphs.size = run.size;
      glyphs.horizontalScale = run.horizontalScale;
      glyphs.glyphs = run.glyphs;
      glyphs.origins.reserve(run.glyphs.size());
      const bool keepText = painter_.KeepsText();
      if (keepText) glyphs.texts.reserve(run.glyphs.size());
      for (size_t g = 0; g < run.glyphs.size(); ++g) {
        glyphs.origins.push_back(PMPoint{run.x[g], line.baseline - run.yOffset[g]});
        if (keepText) glyphs.texts.push_back(TextOf(run, g, units));
      }
      PMReal rgb[3];
      ColourAt(db_, scanner_.get(), run.textIndex, rgb);
      painter_.Glyphs(holder_, glyphs, rgb);
    }
  }

  // The text the glyph shows: its characters up to the next glyph's (the first glyph of a
  // cluster), a hyphen, or nothing.
  static std::u16string TextOf(const text::GlyphRun& run, size_t g, const std::u16string& units) {
    const int32 character = run.characters[g];
    if (character == text::GlyphRun::kHyphenGlyph) return u"-";
    if (character >= 0 && static_cast<size_t>(character) < units.size() &&
        units[static_cast<size_t>(character)] == kPageNumberMarker && tFolio && run.face) {
      // A folio's glyphs (WithFolio) each show the folio's characters of their own cluster.
      size_t n = 0;
      while (n < g && run.characters[g - n - 1] == character) ++n;
      const std::vector<fonts::ShapedGlyph> shaped = run.face->Shape(*tFolio, run.features);
      if (n >= shaped.size()) return {};
      if (n > 0 && shaped[n - 1].cluster == shaped[n].cluster) return {};
      size_t end = tFolio->size();
      for (size_t h = n + 1; h < shaped.size(); ++h) {
        if (shaped[h].cluster != shaped[n].cluster) {
          end = std::max<size_t>(shaped[h].cluster, shaped[n].cluster);
          break;
        }
      }
      return tFolio->substr(shaped[n].cluster, end - shaped[n].cluster);
    }
    if (g > 0 && run.characters[g - 1] == character) return {};
    int32 next = character + 1;
    for (size_t h = g + 1; h < run.glyphs.size(); ++h) {
      if (run.characters[h] != character) {
        next = run.characters[h] > character ? run.characters[h] : character + 1;
        break;
      }
    }
    next = std::min<int32>(next, static_cast<int32>(units.size()));
    std::u16string text;
    for (int32 i = character; i < next; ++i) {
      const char16_t c = units[static_cast<size_t>(i)];
      // What a tab and a page number marker show.
      if (c == 0x0009) text += u' ';
      else if (c == kPageNumberMarker) text += tFolio ? *tFolio : u"#";
      else text += c;
    }
    return text;
  }

  static bool HasMarker(const text::ComposedLine& line, const std::u16string& units) {
    for (const text::GlyphRun& run : line.runs) {
      for (int32 character : run.characters) {
        if (character >= 0 && units[static_cast<size_t>(character)] == kPageNumberMarker) return true;
      }
    }
    return false;
  }

  // The line's runs with each page number marker's glyph replaced by the folio's glyphs.
  static std::vector<text::GlyphRun> WithFolio(const text::ComposedLine& line, const std::u16string& units,
                                               const std::u16string& folio) {
    std::vector<text::GlyphRun> runs = line.runs;
    PMReal shift = 0;
    for (text::GlyphRun& run : runs) {
      text::GlyphRun made = run;
      made.glyphs.clear(), made.x.clear(), made.yOffset.clear(), made.characters.clear();
      for (size_t g = 0; g < run.glyphs.size(); ++g) {
        const int32 character = run.characters[g];
        if (character < 0 || units[static_cast<size_t>(character)] != kPageNumberMarker) {
          made.glyphs.push_back(run.glyphs[g]);
          made.x.push_back(run.x[g] + shift);
          made.yOffset.push_back(run.yOffset[g]);
          made.characters.push_back(character);
          continue;
        }
        const PMReal scale = run.size * run.horizontalScale;
        const size_t k = static_cast<size_t>(character - line.start);
        const PMReal marker = k + 1 < line.charX.size() ? line.charX[k + 1] - line.charX[k] : 0;
        PMReal pen = run.x[g] + shift;
        for (const fonts::ShapedGlyph& glyph : run.face->Shape(folio, run.features)) {
          made.glyphs.push_back(glyph.glyph);
          made.x.push_back(pen + glyph.xOffset * scale);
          made.yOffset.push_back(glyph.yOffset * run.size);
          made.characters.push_back(character);
          pen += glyph.advance * scale;
        }
        shift += (pen - run.x[g] - shift) - marker;
      }
      run = std::move(made);
    }
    // A centred line stays centred, a right-aligned one keeps its right edge.
    const PMReal back = line.alignment == 1 || line.alignment == 5 ? shift / 2
                        : line.alignment == 2 || line.alignment == 6 ? shift
                                                                     : 0;
    for (text::GlyphRun& run : runs) {
      for (PMReal& x : run.x) x -= back;
    }
    return runs;
  }

  // The inline's frames, their bottom on the baseline (never above the line's top) from x.
  void Inline(UID inlineItem, PMReal x, const text::ComposedLine& line) {
    const std::vector<UID> children = layout::ChildrenOf(db_, inlineItem);
    PMRect all;
    bool first = true;
    for (UID child : children) {
      const PMRect bounds = layout::InnerToParent(db_, child).Transform(layout::PathBounds(db_, child));
      all = first ? bounds : all.Union(bounds);
      first = false;
    }
    if (first) return;
    const PMReal top = std::max(line.top, line.baseline - all.Height());
    PMMatrix toHolder = PMMatrix::Translation(x - all.left, top - all.top);
    toHolder.PostConcat(holder_);
    for (UID child : children) {
      PMMatrix toSpread = layout::InnerToParent(db_, child);
      toSpread.PostConcat(toHolder);
      WalkAt(db_, child, toSpread, painter_);
    }
  }

  // The table's cells from the line's top at x: the columns as wide as the table was made, the
  // rows as high as composition made them (the line's table rows); each cell bordered, a text cell showing its composed
  // text (clipped to the cell) and a graphic cell its frame.
  void Table(UID tableFrame, PMReal x, const text::ComposedLine& line, PMReal size) {
    InterfacePtr<ITableFrame> frame(UIDRef(db_, tableFrame), IID_ITABLEFRAME);
    const UIDRef modelRef = frame ? frame->GetModelRef() : UIDRef();
    InterfacePtr<ITableModel> table(modelRef, IID_ITABLEMODEL);
    InterfacePtr<ITableGeometry> geometry(modelRef, IID_ITABLEGEOMETRY);
    InterfacePtr<ITableCellThreads> threads(modelRef, IID_ITABLECELLTHREADS);
    if (!table || !geometry) return;
    // The rows as composition measured them for the line.
    const std::vector<PMReal> rows = line.tableRows.empty() ? text::TableRowHeights(db_, story_, tableFrame, size) : line.tableRows;
    std::vector<PMReal> rowTop(rows.size() + 1, line.top);
    for (size_t r = 0; r < rows.size(); ++r) rowTop[r + 1] = rowTop[r] + rows[r];
    const PMReal column = geometry->GetColumnWidth();
    for (const ITableModel::Cell& cell : table->GetCellRecords()) {
      const GridArea& area = cell.area;
      if (area.topRow < 0 || area.bottomRow > static_cast<int32>(rows.size()) || area.bottomRow <= area.topRow ||
          area.rightCol <= area.leftCol) {
        continue;
      }
      const PMRect box{x + area.leftCol * column, rowTop[static_cast<size_t>(area.topRow)], x + area.rightCol * column,
                       rowTop[static_cast<size_t>(area.bottomRow)]};
      if (cell.kind == kGraphicCellContentBoss && cell.frame != kInvalidUID) {
        const PMRect bounds = layout::PathBounds(db_, cell.frame);
        PMMatrix toSpread = PMMatrix::Translation(box.left - bounds.left, box.top - bounds.top);
        toSpread.PostConcat(holder_);
        painter_.PushClip(holder_, box);
        WalkAt(db_, cell.frame, toSpread, painter_);
        painter_.PopClip();
      } else if (threads) {
        int32 start = 0, length = 0;
        if (threads->GetCellTextRange(cell.gridID, &start, &length)) {
          painter_.PushClip(holder_, box);
          for (const text::ComposedLine& cellLine : text::ComposeCell(db_, story_, start, length, box, size)) Glyphs(cellLine);
          painter_.PopClip();
        }
      }
      painter_.Shape(holder_, box, nullptr, kCellBorder);
    }
  }

  static constexpr PMReal kCellBorder = 0.5;

  IDataBase* db_;
  UID story_;
  ITextModel& model_;
  PMMatrix holder_;
  Painter& painter_;
  InterfacePtr<ITextScanner> scanner_;
};

// The composed lines the frame shows. Line ends and break characters are not drawn.
void DrawLines(IDataBase* db, UID frame, const ITextFrameColumn& column, const PMMatrix& toSpread, Painter& painter) {
  InterfacePtr<ITextModel> model(UIDRef(db, column.GetStoryUID()), IID_ITEXTMODEL);
  InterfacePtr<IFrameList> frames(model, IID_IFRAMELIST);
  if (!model || !frames) return;
  const text::Composition& composition = frames->GetComposition();
  LineDrawer drawer(db, column.GetStoryUID(), *model, toSpread, painter);
  for (const text::ComposedLine& line : composition.lines) {
    // Footnote lines (after the primary text) lie below their frame: not drawn.
    if (line.start >= composition.textEnd || composition.frames[static_cast<size_t>(line.frame)].frame != frame) continue;
    drawer.Line(line);
  }
}

}  // namespace

namespace {

void WalkAt(IDataBase* db, UID item, const PMMatrix& toSpread, Painter& painter) {
  if (!db || !db->IsValidUID(item) || IsHidden(db, item) || db->GetClass(item) == kGuideItemBoss) return;
  painter.BeginItem(item);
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
    // A text frame without geometry of its own shows its text in the frame that holds it, whose
    // inner coordinates are the text frame's parent's.
    PMMatrix holder = toSpread;
    if (!geometry) {
      holder = layout::InnerToParent(db, item).Inverse();
      holder.PostConcat(toSpread);
    }
    DrawLines(db, item, *column, holder, painter);
  }
  const std::vector<UID> children = layout::ChildrenOf(db, item);
  const bool clip = geometry && db->GetClass(item) != kGroupItemBoss && !children.empty();
  if (clip) painter.PushClip(toSpread, bounds);
  for (UID child : children) {
    PMMatrix childToSpread = layout::InnerToParent(db, child);
    childToSpread.PostConcat(toSpread);
    WalkAt(db, child, childToSpread, painter);
  }
  if (clip) painter.PopClip();
  painter.EndItem(item);
}

}  // namespace

void WalkItem(IDataBase* db, UID item, Painter& painter) {
  if (!db || !db->IsValidUID(item)) return;
  WalkAt(db, item, layout::InnerToSpread(db, item), painter);
}

void WalkItemAt(IDataBase* db, UID item, const PMMatrix& toSpread, Painter& painter) { WalkAt(db, item, toSpread, painter); }

namespace {

// DrawnExtent with the matrix that takes the item's inner coordinates to the spread's.
PMRect ExtentAt(IDataBase* db, UID item, const PMMatrix& toSpread) {
  // Room for a stroke's outer half is added from the weight; this much more for what is drawn
  // beside a frame's edge (text adornments, smoothing).
  constexpr PMReal kRoom = 4;
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  PMRect extent;
  bool any = false;
  if (geometry) {
    const PMRect bounds = geometry->GetBBox(toSpread);
    const PMReal room = std::max<PMReal>(0, geometry->GetStrokeWeight()) / 2 + kRoom;
    if (bounds.Width() > 0 || bounds.Height() > 0) {
      extent = PMRect{bounds.left - room, bounds.top - room, bounds.right + room, bounds.bottom + room};
      any = true;
    }
  }
  // A frame clips what it holds; a group (or an item without geometry) shows its members' extent.
  if (!geometry || db->GetClass(item) == kGroupItemBoss) {
    for (UID child : layout::ChildrenOf(db, item)) {
      PMMatrix childToSpread = layout::InnerToParent(db, child);
      childToSpread.PostConcat(toSpread);
      const PMRect inner = ExtentAt(db, child, childToSpread);
      if (inner.Width() <= 0 && inner.Height() <= 0) continue;
      extent = any ? extent.Union(inner) : inner;
      any = true;
    }
  }
  return any ? extent : PMRect();
}

}  // namespace

PMRect DrawnExtent(IDataBase* db, UID item, const PMMatrix* parentToSpread) {
  if (!db || !db->IsValidUID(item)) return PMRect();
  PMMatrix toSpread = layout::InnerToParent(db, item);
  toSpread.PostConcat(parentToSpread ? *parentToSpread : layout::InnerToSpread(db, layout::ParentOf(db, item)));
  return ExtentAt(db, item, toSpread);
}

bool MissesArea(IDataBase* db, UID item, const PMRect& area, const PMMatrix* parentToSpread) {
  const PMRect extent = DrawnExtent(db, item, parentToSpread);
  if (extent.Width() <= 0 && extent.Height() <= 0) return false;
  return extent.right < area.left || extent.left > area.right || extent.bottom < area.top || extent.top > area.bottom;
}

void WalkMasterItems(IDataBase* db, UID page, Painter& painter, const PMRect* cull) {
  if (!db || !db->IsValidUID(page)) return;
  if (cull && MissesArea(db, page, *cull)) return;
  InterfacePtr<IPageMaster> master(UIDRef(db, page), IID_IPAGEMASTER);
  const UID masterSpread = master ? master->GetMasterSpreadUID() : kInvalidUID;
  if (masterSpread == kInvalidUID || !db->IsValidUID(masterSpread) || !layout::IsSpread(db, masterSpread)) return;
  const std::vector<UID> masterPages = layout::PagesOf(db, masterSpread);
  if (masterPages.empty()) return;
  // The page's number in the document, and its folio.
  InterfacePtr<IPageList> pageList(layout::DocumentOf(db), IID_IPAGELIST);
  const int32 index = pageList ? pageList->GetPageIndex(page) : -1;
  PMString folioText;
  if (pageList) pageList->GetPageString(page, &folioText, kFalse, kFalse, 0, kTrue);
  const std::u16string folio = folioText.GetUTF16();
  // A master of two pages: its left page for even page numbers, its right page for odd ones.
  const UID masterPage = masterPages.size() == 1 || index < 0 ? masterPages.front()
                         : (index + 1) % 2 == 1           ? masterPages[1]
                                                          : masterPages.front();
  const PMRect from = layout::BoundsInSpread(db, masterPage);
  const PMRect to = layout::BoundsInSpread(db, page);
  const PMMatrix shift = PMMatrix::Translation(to.left - from.left, to.top - from.top);
  const std::map<UID, std::vector<UID>> byPage = layout::ItemsByPage(db, masterSpread);
  const auto items = byPage.find(masterPage);
  if (items == byPage.end()) return;
  const FolioScope scope(&folio);
  for (UID item : items->second) {
    if (db->GetClass(item) == kPageBoss) continue;
    PMMatrix toSpread = layout::InnerToSpread(db, item);
    toSpread.PostConcat(shift);
    WalkAt(db, item, toSpread, painter);
  }
}

void WalkSpread(IDataBase* db, UID spread, Painter& painter, const PMRect* cull) {
  if (!db || !db->IsValidUID(spread)) return;
  painter.BeginSpread(spread);
  // The pages, each with its master's items above it, below every item of the spread.
  for (UID page : layout::PagesOf(db, spread)) {
    if (cull && MissesArea(db, page, *cull)) continue;
    WalkItem(db, page, painter);
    WalkMasterItems(db, page, painter, cull);
  }
  for (UID layer : layout::ChildrenOf(db, spread)) {
    InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, layer), IID_ISPREADLAYER);
    if (!spreadLayer || spreadLayer->IsGuideLayer()) continue;
    painter.BeginLayer(layer);
    const PMMatrix layerToSpread = cull ? layout::InnerToSpread(db, layer) : PMMatrix();
    for (UID item : layout::ChildrenOf(db, layer)) {
      if (db->GetClass(item) == kPageBoss) continue;
      if (!cull || !MissesArea(db, item, *cull, &layerToSpread)) WalkItem(db, item, painter);
    }
    painter.EndLayer(layer);
  }
  painter.EndSpread(spread);
}

}  // namespace hs::exporting
