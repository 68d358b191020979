#include "host/text/detail/Composer.h"

#include "host/database/IDataBase.h"
#include "host/fonts/IFontInstance.h"
#include "host/fonts/IPMFont.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IHyphenationStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"

#include <algorithm>
#include <memory>

namespace hs::text {

namespace {

constexpr ClassID kKeepModeAttr{0x1B37};
constexpr char16_t kColumnBreak = 0xE00B;
constexpr char16_t kPageBreak = 0xE00C;
constexpr char16_t kSpace = 0x0020;
constexpr char16_t kLineBreak = 0x000A;
constexpr int32 kMinHyphenPart = 3;
constexpr int32 kMinHyphenWord = 6;
// A table's text row is this many times the point size at its anchor high.
constexpr PMReal kTableRowFactor = 1.5;
// Sizes are reals: a line that fits to within this still fits.
constexpr PMReal kTolerance = 1e-6;

int32 BreakKindOf(char16_t c) {
  switch (c) {
    case kColumnBreak:
      return 1;
    case kPageBreak:
      return 2;
    case kTextChar_FrameBreak:
      return 3;
    default:
      return 0;
  }
}

bool EndsLine(char16_t c) { return c == kTextChar_CR || c == kLineBreak || BreakKindOf(c) != 0; }

// What composition needs of the formatting at each index: read once per uniform run.
struct CharFormat {
  PMReal size = 12;
  PMReal lineHeight = 14.4;
  bool hyphenate = false;
  int32 keepMode = 0;
  std::shared_ptr<IFontInstance> font;
};

class Formats {
public:
  Formats(IDataBase* db, UID story, const StoryData& data)
      : db_(db), data_(data), scanner_(UIDRef(db, story), IID_ITEXTSCANNER) {}

  const CharFormat& At(int32 index) {
    if (index >= runStart_ && index < runEnd_) return current_;
    current_ = CharFormat();
    int32 length = 1;
    IComposedStyle* style = scanner_ ? scanner_->QueryStyleAt(index, &length) : nullptr;
    if (style) {
      current_.size = style->GetPointSize();
      current_.lineHeight =
          style->GetAutoLeading() ? current_.size * style->GetAutoLeadingFactor() : style->GetLeading();
      InterfacePtr<IHyphenationStyle> hyphenation(style, IID_IHYPHENATIONSTYLE);
      current_.hyphenate = hyphenation && hyphenation->GetHyphenate() != 0;
      InterfacePtr<ITextAttrKeepMode> keep(
          static_cast<ITextAttrKeepMode*>(style->QueryAttribute(kKeepModeAttr, IID_ITEXTATTRKEEPMODE)));
      current_.keepMode = keep ? keep->Get() : 0;
      InterfacePtr<IPMFont> face(style->QueryFont());
      if (face) {
        IFontInstance* instance = face->QueryFontInstance(PMMatrix(current_.size, 0, 0, current_.size, 0, 0));
        if (instance) current_.font.reset(instance, [](IFontInstance* f) { f->Release(); });
      }
    }
    runStart_ = index;
    runEnd_ = index + std::max<int32>(length, 1);
    return current_;
  }

  PMReal Advance(int32 index) {
    const char16_t c = data_.Units()[static_cast<size_t>(index)];
    if (EndsLine(c)) return 0;
    // An inline frame takes its own width on the line.
    if (c == kTextChar_ObjectReplacement) {
      if (const OwnedItem* item = data_.OwnedAt(index); item && db_->GetClass(item->uid) == kInlineBoss) {
        PMRect all;
        bool any = false;
        for (UID child : layout::ChildrenOf(db_, item->uid)) {
          const PMRect bounds = layout::InnerToParent(db_, child).Transform(layout::PathBounds(db_, child));
          all = any ? all.Union(bounds) : bounds;
          any = true;
        }
        if (any) return all.Width();
      }
    }
    const CharFormat& format = At(index);
    return format.font ? format.font->GetAdvanceWidth(std::u16string(1, c)) : format.size / 2;
  }
  PMReal Hyphen(int32 index) {
    const CharFormat& format = At(index);
    return format.font ? format.font->GetAdvanceWidth(u"-") : format.size / 2;
  }

  // The advance of the mark that stands for a line's ending character: a space at its size.
  PMReal EndMark(int32 index) {
    const CharFormat& format = At(index);
    return format.font ? format.font->GetAdvanceWidth(u" ") : format.size / 2;
  }

  // The height of what is anchored at the index: an inline frame's height, or a table's (the sum
  // of its rows: a row is 1.5 times the point size at the anchor high, or as high as the tallest
  // graphic cell frame that begins in it); 0 elsewhere.
  PMReal ObjectHeight(int32 index) {
    const char16_t c = data_.Units()[static_cast<size_t>(index)];
    if (c != kTextChar_ObjectReplacement && c != kTextChar_TableAnchor) return 0;
    const OwnedItem* item = data_.OwnedAt(index);
    if (!item) return 0;
    if (c == kTextChar_TableAnchor) return TableHeight(item->uid, At(index).size);
    PMReal height = 0;
    for (UID child : layout::ChildrenOf(db_, item->uid)) {
      height = std::max(height, layout::PathBounds(db_, child).Height());
    }
    return height;
  }

private:
  PMReal TableHeight(UID tableFrame, PMReal size) const {
    PMReal height = 0;
    for (PMReal row : TableRowHeights(db_, tableFrame, size)) height += row;
    return height;
  }

  IDataBase* db_;
  const StoryData& data_;
  InterfacePtr<ITextScanner> scanner_;
  CharFormat current_;
  int32 runStart_ = 0;
  int32 runEnd_ = 0;
};

struct FrameBox {
  UID frame = kInvalidUID;
  PMRect bounds;
};

std::vector<FrameBox> FrameBoxes(IDataBase* db, UID story) {
  std::vector<FrameBox> boxes;
  for (UID frame : FramesOf(db, story)) {
    InterfacePtr<IGeometry> own(UIDRef(db, frame), IID_IGEOMETRY);
    const UID holder = own ? frame : layout::ParentOf(db, frame);
    boxes.push_back({frame, layout::PathBounds(db, holder)});
  }
  return boxes;
}

class LineFiller {
public:
  LineFiller(const StoryData& data, Formats& formats) : units_(data.Units()), formats_(formats) {}

  // The line from start in a column of the width, ending at most at end.
  ComposedLine Fill(int32 start, int32 end, PMReal width) {
    ComposedLine line;
    line.start = start;
    PMReal used = 0;
    int32 lastSpace = -1;  // the index after the last space on the line
    int32 i = start;
    for (; i < end; ++i) {
      const char16_t c = units_[static_cast<size_t>(i)];
      if (EndsLine(c)) {
        ++i;
        line.forcesNextFrame = BreakKindOf(c) != 0;
        line.breakKind = BreakKindOf(c);
        if (c == kTextChar_CR) line.breakKind = formats_.At(i - 1).keepMode;
        break;
      }
      const PMReal advance = formats_.Advance(i);
      if (used + advance > width + kTolerance && i > start && c != kSpace) {
        const int32 wordStart = lastSpace >= 0 ? lastSpace : start;
        const int32 split = HyphenSplit(wordStart, end, width - WidthOf(start, wordStart));
        if (split > 0) {
          i = wordStart + split;
          line.hyphenated = true;
        } else if (lastSpace > start) {
          i = lastSpace;
        }
        break;
      }
      used += advance;
      if (c == kSpace) lastSpace = i + 1;
    }
    line.span = std::max(i, start + 1) - start;
    line.width = std::min(WidthOf(start, start + line.span), width);
    return line;
  }

private:
  PMReal WidthOf(int32 from, int32 to) {
    PMReal width = 0;
    for (int32 i = from; i < to; ++i) width += formats_.Advance(i);
    return width;
  }

  // The length of the longest prefix of the word at wordStart that fits the room with a hyphen;
  // 0 when the word may not be split.
  int32 HyphenSplit(int32 wordStart, int32 end, PMReal room) {
    if (!formats_.At(wordStart).hyphenate) return 0;
    int32 wordEnd = wordStart;
    while (wordEnd < end && units_[static_cast<size_t>(wordEnd)] != kSpace &&
           !EndsLine(units_[static_cast<size_t>(wordEnd)])) {
      ++wordEnd;
    }
    const int32 length = wordEnd - wordStart;
    if (length < kMinHyphenWord) return 0;
    PMReal used = 0;
    int32 best = 0;
    for (int32 k = 1; k <= length - kMinHyphenPart; ++k) {
      used += formats_.Advance(wordStart + k - 1);
      if (used + formats_.Hyphen(wordStart + k - 1) > room + kTolerance) break;
      if (k >= kMinHyphenPart) best = k;
    }
    return best;
  }

  const std::u16string& units_;
  Formats& formats_;
};

void FinishFrames(Composition& composition, const std::vector<FrameBox>& boxes) {
  composition.frames.clear();
  int32 next = 0;
  for (size_t f = 0; f < boxes.size(); ++f) {
    ComposedFrame frame{boxes[f].frame, next, 0};
    for (const ComposedLine& line : composition.lines) {
      if (line.frame != static_cast<int32>(f) || line.start >= composition.textEnd) continue;
      if (frame.span == 0) frame.start = line.start;
      frame.span = line.start + line.span - frame.start;
    }
    if (frame.span > 0) next = frame.start + frame.span;
    frame.start = frame.span > 0 ? frame.start : next;
    composition.frames.push_back(frame);
  }
  composition.shownEnd = next;
}

// The lines of the footnote threads, after the primary lines: each footnote is composed in the
// column of the frame whose lines show its reference, its lines stacked from that frame's bottom
// edge downwards after the footnotes before it (they take no room from the frame's text). The
// footnote of a reference in overset text has no lines.
void ComposeFootnotes(const StoryData& data, const std::vector<FrameBox>& boxes, Formats& formats, LineFiller& filler,
                      Composition& composition) {
  std::vector<PMReal> below(boxes.size(), 0);
  for (const Thread& thread : data.Threads()) {
    if (thread.ownerClass != kFootnoteReferenceBoss) continue;
    const auto reference = std::find_if(data.OwnedItems().begin(), data.OwnedItems().end(),
                                        [&](const OwnedItem& item) { return item.uid == thread.owner; });
    const int32 holding = reference == data.OwnedItems().end() ? -1 : composition.LineAt(reference->position);
    if (holding < 0 || reference->position >= composition.textEnd) continue;
    const int32 frame = composition.lines[static_cast<size_t>(holding)].frame;
    const PMRect& box = boxes[static_cast<size_t>(frame)].bounds;
    const int32 end = thread.start + thread.length;
    for (int32 pos = thread.start; pos < end;) {
      ComposedLine line = filler.Fill(pos, end, box.Width());
      for (int32 i = line.start; i < line.start + line.span; ++i) line.pointSize = std::max(line.pointSize, formats.At(i).size);
      const PMReal height = formats.At(line.start).lineHeight;
      line.frame = frame;
      line.left = box.left;
      line.top = box.bottom + below[static_cast<size_t>(frame)];
      line.bottom = line.top + height;
      line.baseline = line.bottom - line.pointSize / 4;
      line.forcesNextFrame = false;
      below[static_cast<size_t>(frame)] += height;
      pos = line.start + line.span;
      composition.lines.push_back(line);
    }
  }
}

Composition ComposeFrom(IDataBase* db, UID story, Composition composition) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return {};
  const StoryData& data = model->GetData();
  const int32 end = model->GetPrimaryStoryThreadSpan();
  composition.textEnd = end;
  // The footnote lines are composed again after the primary text.
  std::erase_if(composition.lines, [end](const ComposedLine& line) { return line.start >= end; });
  const std::vector<FrameBox> boxes = FrameBoxes(db, story);
  Formats formats(db, story, data);
  LineFiller filler(data, formats);

  size_t frame = 0;
  PMReal y = 0;
  bool frameHasLines = false;
  int32 pos = 0;
  if (!composition.lines.empty()) {
    const ComposedLine& last = composition.lines.back();
    // Lines kept from a composition of other frames: compose all again.
    if (last.frame < 0 || static_cast<size_t>(last.frame) >= boxes.size()) return ComposeFrom(db, story, {});
    pos = last.start + last.span;
    frame = static_cast<size_t>(last.frame);
    y = last.bottom - boxes[frame].bounds.top;
    frameHasLines = true;
    if (last.forcesNextFrame) ++frame, y = 0, frameHasLines = false;
  }
  while (pos < end && frame < boxes.size()) {
    const PMRect& box = boxes[frame].bounds;
    if (frameHasLines && data.ParagraphStart(pos) == pos && formats.At(pos).keepMode != 0) {
      ++frame, y = 0, frameHasLines = false;
      continue;
    }
    ComposedLine line = filler.Fill(pos, end, box.Width());
    // The line's size and height come from the characters it shows; a line of nothing but its
    // end takes the end's.
    PMReal height = 0;
    const int32 lineEnd = line.start + line.span;
    const bool onlyEnd = line.span == 1 && EndsLine(data.Units()[static_cast<size_t>(line.start)]);
    for (int32 i = line.start; i < lineEnd; ++i) {
      if (!onlyEnd && EndsLine(data.Units()[static_cast<size_t>(i)])) continue;
      const CharFormat& format = formats.At(i);
      line.pointSize = std::max(line.pointSize, format.size);
      height = std::max({height, format.lineHeight, formats.ObjectHeight(i)});
    }
    if (y + height > box.Height() + kTolerance) {
      ++frame, y = 0, frameHasLines = false;
      continue;
    }
    line.frame = static_cast<int32>(frame);
    line.left = box.left;
    line.top = box.top + y;
    line.bottom = line.top + height;
    line.baseline = line.bottom - line.pointSize / 4;
    composition.lines.push_back(line);
    y += height;
    frameHasLines = true;
    pos = line.start + line.span;
    if (line.forcesNextFrame) ++frame, y = 0, frameHasLines = false;
  }
  FinishFrames(composition, boxes);
  ComposeFootnotes(data, boxes, formats, filler, composition);
  return composition;
}

}  // namespace

int32 Composition::LineAt(int32 index) const {
  const auto it = std::upper_bound(lines.begin(), lines.end(), index,
                                   [](int32 i, const ComposedLine& line) { return i < line.start; });
  if (it == lines.begin()) return -1;
  const ComposedLine& line = *(it - 1);
  return index < line.start + line.span ? static_cast<int32>(it - 1 - lines.begin()) : -1;
}

std::vector<PMReal> TableRowHeights(IDataBase* db, UID tableFrame, PMReal size) {
  InterfacePtr<ITableFrame> frame(UIDRef(db, tableFrame), IID_ITABLEFRAME);
  InterfacePtr<ITableModel> table(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLEMODEL);
  if (!table) return {};
  std::vector<PMReal> rows(static_cast<size_t>(std::max<int32>(table->GetTotalRows(), 0)), 0);
  for (const ITableModel::Cell& cell : table->GetCellRecords()) {
    if (cell.area.topRow < 0 || cell.area.topRow >= static_cast<int32>(rows.size())) continue;
    PMReal& row = rows[static_cast<size_t>(cell.area.topRow)];
    const bool graphic = cell.kind == kGraphicCellContentBoss && cell.frame != kInvalidUID;
    row = std::max(row, graphic ? layout::PathBounds(db, cell.frame).Height() : size * kTableRowFactor);
  }
  for (PMReal& row : rows) row = row > 0 ? row : size * kTableRowFactor;
  return rows;
}

Composition ComposeStory(IDataBase* db, UID story) { return ComposeFrom(db, story, {}); }

LineGlyphs GlyphsOf(IDataBase* db, UID story, const ComposedLine& line) {
  LineGlyphs glyphs;
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return glyphs;
  const StoryData& data = model->GetData();
  const std::u16string& units = data.Units();
  const int32 end = std::min<int32>(line.start + line.span, static_cast<int32>(units.size()));
  Formats formats(db, story, data);
  for (int32 i = std::max<int32>(line.start, 0); i < end; ++i) {
    const char16_t c = units[static_cast<size_t>(i)];
    if (EndsLine(c)) {
      glyphs.ids.push_back(-1);
      glyphs.advances.push_back(formats.EndMark(i));
      continue;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && i > line.start) continue;  // the second half of a pair
    int32 code = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end) {
      const char16_t low = units[static_cast<size_t>(i) + 1];
      if (low >= 0xDC00 && low <= 0xDFFF) code = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    glyphs.ids.push_back(code);
    glyphs.advances.push_back(formats.Advance(i));
  }
  if (line.hyphenated && end > line.start) {
    const auto at = glyphs.ids.end() - (glyphs.ids.back() == -1 ? 1 : 0);
    const size_t place = static_cast<size_t>(at - glyphs.ids.begin());
    glyphs.ids.insert(at, '-');
    glyphs.advances.insert(glyphs.advances.begin() + static_cast<std::ptrdiff_t>(place), formats.Hyphen(end - 1));
  }
  return glyphs;
}

Composition Recompose(IDataBase* db, UID story, Composition earlier, int32 firstDamaged) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return {};
  if (firstDamaged < 0) return earlier;
  const int32 keepBefore = model->GetData().ParagraphStart(std::min(firstDamaged, model->GetPrimaryStoryThreadSpan()));
  const auto firstRedone = std::find_if(earlier.lines.begin(), earlier.lines.end(),
                                        [&](const ComposedLine& line) { return line.start + line.span > keepBefore; });
  earlier.lines.erase(firstRedone, earlier.lines.end());
  return ComposeFrom(db, story, std::move(earlier));
}

}  // namespace hs::text
