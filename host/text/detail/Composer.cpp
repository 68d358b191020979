#include "host/text/detail/Composer.h"

#include "host/database/IDataBase.h"
#include "host/fonts/IPMFont.h"
#include "host/fonts/detail/FontFace.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ISpacingStyle.h"
#include "host/textattrs/IHyphenationStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/detail/StyleValue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace hs::text {

namespace {

using textattrs::StyleValue;

constexpr ClassID kKeepModeAttr{0x1B37};
constexpr char16_t kColumnBreak = 0xE00B;
constexpr char16_t kPageBreak = 0xE00C;
constexpr char16_t kSpace = 0x0020;
constexpr char16_t kTab = 0x0009;
constexpr char16_t kLineBreak = 0x000A;
constexpr char16_t kPageNumber = 0x0018;
constexpr int32 kMinHyphenPart = 3;
constexpr int32 kMinHyphenWord = 6;
// A table's text row is at least this many times the point size at its anchor high.
constexpr PMReal kTableRowFactor = 1.5;
// Sizes are reals: a line that fits to within this still fits.
constexpr PMReal kTolerance = 1e-6;

// The steps composition took on this thread (see CompositionSteps).
thread_local uint64 steps = 0;
void Step(uint64 count = 1) { steps += count; }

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

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters set with glyphs of the face: what is shown, a tab (as a space) and the page number
// marker (as "#").
bool IsShaped(char16_t c) {
  if (c == kTab || c == kPageNumber) return true;
  return c >= 0x20 && c != 0x2029 && c != kTextChar_ObjectReplacement && c != kTextChar_TableAnchor &&
         (c < 0xE000 || c > 0xF8FF);
}

// What composition needs of the formatting at each index: read once per uniform run.
struct CharFormat {
  PMReal size = 12;
  PMReal lineHeight = 14.4;
  bool hyphenate = false;
  int32 keepMode = 0;
  int32 alignment = 0;
  std::shared_ptr<const fonts::FontFace> face;
  fonts::ShapeFeatures features;
  // The glyphs' horizontal scale; what each character and each space adds (points).
  PMReal horizontalScale = 1;
  PMReal extra = 0;
  PMReal wordSpacing = 1;
  PMReal letterSpacing = 0;
};

// The shaped text of one paragraph: each character's advance and the glyph runs it is drawn
// with (uniform runs of formatting, broken at characters that are not shaped).
struct ShapedParagraph {
  int32 start = 0;
  int32 end = 0;
  std::vector<PMReal> advances;
  std::vector<GlyphRun> runs;
  // Where each run's text ends, parallel to the runs (they follow each other in text order).
  std::vector<int32> runEnds;
  // Each glyph's advance, parallel to the runs' glyphs.
  std::vector<std::vector<PMReal>> glyphAdvances;
  // Whether a character begins a cluster (a place where the text may be split).
  std::vector<bool> clusterStart;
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
    if (style) Read(style, current_);
    runStart_ = index;
    runEnd_ = index + std::max<int32>(length, 1);
    return current_;
  }

  // The uniform run of formatting from the index: its length.
  int32 RunLength(int32 index) {
    At(index);
    return runEnd_ - index;
  }

  PMReal Advance(int32 index) {
    const char16_t c = data_.Units()[static_cast<size_t>(index)];
    if (EndsLine(c)) return 0;
    // An inline frame takes its own width on the line.
    if (c == kTextChar_ObjectReplacement) return InlineWidth(index);
    if (!IsShaped(c)) return 0;
    const ShapedParagraph& paragraph = Shaped(index);
    return paragraph.advances[static_cast<size_t>(index - paragraph.start)];
  }

  // Whether the text may be split before the index (not inside a ligature or a surrogate pair).
  bool SplitsBefore(int32 index) {
    const char16_t c = data_.Units()[static_cast<size_t>(index)];
    if (!IsShaped(c)) return !IsLowSurrogate(c);
    const ShapedParagraph& paragraph = Shaped(index);
    return paragraph.clusterStart[static_cast<size_t>(index - paragraph.start)];
  }

  PMReal Hyphen(int32 index) {
    const CharFormat& format = At(index);
    return format.face ? format.face->Measure(u"-", format.features) * format.size * format.horizontalScale
                       : format.size / 2;
  }

  // The advance of the mark that stands for a line's ending character: a space at its size.
  PMReal EndMark(int32 index) {
    const CharFormat& format = At(index);
    return format.face ? format.face->Measure(u" ", format.features) * format.size * format.horizontalScale
                       : format.size / 2;
  }

  // The height of what is anchored at the index: an inline frame's height, or a table's (the sum
  // of its rows); 0 elsewhere.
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

  // The heights of the rows of the table anchored at the index (empty when none is).
  std::vector<PMReal> TableRows(int32 index) {
    const OwnedItem* item = data_.OwnedAt(index);
    return item ? TableRowHeights(db_, story_, item->uid, At(index).size) : std::vector<PMReal>();
  }

  const ShapedParagraph& Shaped(int32 index) {
    auto after = paragraphs_.upper_bound(index);
    if (after != paragraphs_.begin()) {
      const ShapedParagraph& before = std::prev(after)->second;
      if (index < before.end) return before;
    }
    const int32 start = data_.ParagraphStart(index);
    ShapedParagraph& made = paragraphs_[start];
    made.start = start;
    made.end = std::max(data_.ParagraphEnd(index), index + 1);
    Shape(made);
    return made;
  }

  void SetStory(UID story) { story_ = story; }

private:
  void Read(IComposedStyle* style, CharFormat& format) const {
    format.size = style->GetPointSize();
    format.lineHeight = style->GetAutoLeading() ? format.size * style->GetAutoLeadingFactor() : style->GetLeading();
    InterfacePtr<IHyphenationStyle> hyphenation(style, IID_IHYPHENATIONSTYLE);
    format.hyphenate = hyphenation && hyphenation->GetHyphenate() != 0;
    InterfacePtr<ITextAttrKeepMode> keep(
        static_cast<ITextAttrKeepMode*>(style->QueryAttribute(kKeepModeAttr, IID_ITEXTATTRKEEPMODE)));
    format.keepMode = keep ? keep->Get() : 0;
    InterfacePtr<IPMFont> font(style->QueryFont());
    if (font) format.face = font->GetFace();
    InterfacePtr<ICompositionStyle> composition(style, IID_ICOMPOSITIONSTYLE);
    if (composition) {
      format.alignment = composition->GetAlignment();
      format.features.ligatures = composition->GetLigatures() != kFalse;
    }
    format.features.kerning = StyleValue<ITextAttrClassID>(style, 0x1B07) != kInvalidClass;
    PMReal minimum = 0, desired = 0, maximum = 0;
    InterfacePtr<ISpacingStyle> spacing(style, IID_ISPACINGSTYLE);
    PMReal glyphScaling = 1;
    if (spacing) {
      spacing->GetWordSpacing(&minimum, &desired, &maximum);
      format.wordSpacing = desired > 0 ? desired : 1;
      spacing->GetLetterSpacing(&minimum, &desired, &maximum);
      format.letterSpacing = desired;
      spacing->GetGlyphScaling(&minimum, &desired, &maximum);
      glyphScaling = desired > 0 ? desired : 1;
    }
    // The horizontal scale is a factor (1 is 100%); tracking and kerning are in ems, and their
    // automatic values (-9999, and 1e8 for kerning) add nothing.
    const PMReal scale = StyleValue<ITextAttrRealNumber>(style, 0x1B06);
    format.horizontalScale = (scale > 0 ? scale : 1) * glyphScaling;
    const auto manual = [](PMReal ems) {
      return std::abs(ems + 9999) <= 1e-8 || std::abs(ems - 1e8) <= 1e-8 ? PMReal(0) : ems;
    };
    const PMReal tracking = StyleValue<ITextAttrRealNumber>(style, 0x1B0B);
    const PMReal kerning = StyleValue<ITextAttrRealNumber>(style, 0x1B13);
    format.extra = (manual(tracking) + manual(kerning)) * format.size;
  }

  PMReal InlineWidth(int32 index) const {
    const OwnedItem* item = data_.OwnedAt(index);
    if (!item || db_->GetClass(item->uid) != kInlineBoss) return 0;
    PMRect all;
    bool any = false;
    for (UID child : layout::ChildrenOf(db_, item->uid)) {
      const PMRect bounds = layout::InnerToParent(db_, child).Transform(layout::PathBounds(db_, child));
      all = any ? all.Union(bounds) : bounds;
      any = true;
    }
    return any ? all.Width() : 0;
  }

  // Shapes each uniform run of the paragraph, broken at the characters that are not shaped.
  void Shape(ShapedParagraph& paragraph) {
    const std::u16string& units = data_.Units();
    const size_t length = static_cast<size_t>(paragraph.end - paragraph.start);
    paragraph.advances.assign(length, 0);
    paragraph.clusterStart.assign(length, true);
    for (int32 i = paragraph.start; i < paragraph.end;) {
      if (!IsShaped(units[static_cast<size_t>(i)])) {
        ++i;
        continue;
      }
      const int32 runEnd = std::min(paragraph.end, i + RunLength(i));
      int32 end = i;
      while (end < runEnd && IsShaped(units[static_cast<size_t>(end)])) ++end;
      ShapeRun(paragraph, i, end);
      i = end;
    }
  }

  void ShapeRun(ShapedParagraph& paragraph, int32 start, int32 end) {
    const CharFormat format = At(start);
    if (!format.face) return;
    std::u16string text = data_.Units().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    for (char16_t& c : text) {
      if (c == kTab) c = kSpace;
      if (c == kPageNumber) c = u'#';
    }
    const std::vector<fonts::ShapedGlyph> shaped = format.face->Shape(text, format.features);
    const PMReal scale = format.size * format.horizontalScale;
    const PMReal space = format.face->Measure(u" ", format.features) * scale;
    GlyphRun run;
    run.face = format.face;
    run.size = format.size;
    run.horizontalScale = format.horizontalScale;
    run.textIndex = start;
    std::vector<PMReal> glyphAdvances;
    const auto base = static_cast<size_t>(start - paragraph.start);
    for (size_t g = 0; g < shaped.size();) {
      // One cluster: its glyphs and the characters up to the next cluster.
      const int32 cluster = shaped[g].cluster;
      size_t next = g;
      PMReal advance = 0;
      while (next < shaped.size() && shaped[next].cluster == cluster) {
        run.glyphs.push_back(shaped[next].glyph);
        run.x.push_back(shaped[next].xOffset * scale);
        run.yOffset.push_back(shaped[next].yOffset * format.size);
        run.characters.push_back(start + cluster);
        glyphAdvances.push_back(shaped[next].advance * scale);
        advance += shaped[next].advance * scale;
        ++next;
      }
      const int32 clusterEnd = next < shaped.size() ? shaped[next].cluster : end - start;
      // The spacing each character adds: a space stretched by the word spacing; every character
      // tracking, manual kerning and letter spacing.
      std::vector<size_t> shown;
      for (int32 k = cluster; k < clusterEnd; ++k) {
        if (!IsLowSurrogate(text[static_cast<size_t>(k)]) || k == cluster) shown.push_back(static_cast<size_t>(k));
        if (k > cluster) paragraph.clusterStart[base + static_cast<size_t>(k)] = false;
      }
      PMReal extra = 0;
      for (size_t k : shown) {
        extra += format.extra + format.letterSpacing * space;
        if (text[k] == kSpace) extra += (format.wordSpacing - 1) * advance / PMReal(shown.size());
      }
      glyphAdvances.back() += extra;
      for (size_t k : shown) paragraph.advances[base + k] = (advance + extra) / PMReal(shown.size());
      g = next;
    }
    Step(shaped.size());
    paragraph.runs.push_back(std::move(run));
    paragraph.runEnds.push_back(end);
    paragraph.glyphAdvances.push_back(std::move(glyphAdvances));
  }

  PMReal TableHeight(UID tableFrame, PMReal size) const {
    PMReal height = 0;
    for (PMReal row : TableRowHeights(db_, story_, tableFrame, size)) height += row;
    return height;
  }

  IDataBase* db_;
  const StoryData& data_;
  UID story_ = kInvalidUID;
  InterfacePtr<ITextScanner> scanner_;
  CharFormat current_;
  int32 runStart_ = 0;
  int32 runEnd_ = 0;
  std::map<int32, ShapedParagraph> paragraphs_;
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

  // The line from start in a column of the width, ending at most at end, its characters placed
  // from the column's left edge.
  ComposedLine Fill(int32 start, int32 end, PMReal left, PMReal width) {
    ComposedLine line;
    line.start = start;
    PMReal used = 0;
    int32 lastSpace = -1;  // the index after the last space on the line
    int32 i = start;
    for (; i < end; ++i) {
      Step();
      const char16_t c = units_[static_cast<size_t>(i)];
      if (EndsLine(c)) {
        ++i;
        line.forcesNextFrame = BreakKindOf(c) != 0;
        line.breakKind = BreakKindOf(c);
        if (c == kTextChar_CR) line.breakKind = formats_.At(i - 1).keepMode;
        break;
      }
      // A table stands on a line of its own (with its paragraph's end when that follows it): the
      // text before it ends its line, the text after it begins below it.
      if (c == kTextChar_TableAnchor) {
        if (i > start) break;
        ++i;
        if (i < end && EndsLine(units_[static_cast<size_t>(i)])) {
          const char16_t ending = units_[static_cast<size_t>(i)];
          ++i;
          line.forcesNextFrame = BreakKindOf(ending) != 0;
          line.breakKind = ending == kTextChar_CR ? formats_.At(i - 1).keepMode : BreakKindOf(ending);
        }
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
        } else {
          // A word longer than the line: split before the character that does not fit, not
          // inside a ligature or a surrogate pair.
          while (i > start + 1 && !formats_.SplitsBefore(i)) --i;
        }
        break;
      }
      used += advance;
      if (c == kSpace) lastSpace = i + 1;
    }
    line.span = std::max(i, start + 1) - start;
    Place(line, left, width);
    return line;
  }

private:
  PMReal WidthOf(int32 from, int32 to) {
    PMReal width = 0;
    Step(static_cast<uint64>(std::max(to - from, 0)));
    for (int32 i = from; i < to; ++i) width += formats_.Advance(i);
    return width;
  }

  // The length of the longest prefix of the word at wordStart that fits the room with a hyphen;
  // 0 when the word may not be split. The word is read only as far as its prefixes fit (and the
  // characters that must follow a split): a long word costs what its line holds.
  int32 HyphenSplit(int32 wordStart, int32 end, PMReal room) {
    if (!formats_.At(wordStart).hyphenate) return 0;
    // Whether the word holds at least count characters.
    int32 known = 0;
    const auto holds = [&](int32 count) {
      while (known < count && wordStart + known < end) {
        const char16_t c = units_[static_cast<size_t>(wordStart + known)];
        if (c == kSpace || EndsLine(c)) break;
        Step();
        ++known;
      }
      return known >= count;
    };
    if (!holds(kMinHyphenWord)) return 0;
    PMReal used = 0;
    int32 best = 0;
    for (int32 k = 1; holds(k + kMinHyphenPart); ++k) {
      used += formats_.Advance(wordStart + k - 1);
      if (used + formats_.Hyphen(wordStart + k - 1) > room + kTolerance) break;
      if (k >= kMinHyphenPart && formats_.SplitsBefore(wordStart + k)) best = k;
    }
    return best;
  }

  // Where the line's characters and glyphs stand: aligned in the column, justified lines with
  // the room left over shared among their inner spaces.
  void Place(ComposedLine& line, PMReal left, PMReal width) {
    const int32 end = line.start + line.span;
    const size_t count = static_cast<size_t>(line.span);
    std::vector<PMReal> advances(count, 0);
    int32 lastShown = -1;  // the last character that is neither a space nor the line's end
    Step(count);
    for (int32 i = line.start; i < end; ++i) {
      advances[static_cast<size_t>(i - line.start)] = formats_.Advance(i);
      const char16_t c = units_[static_cast<size_t>(i)];
      if (c != kSpace && c != kTab && !EndsLine(c)) lastShown = i;
    }
    const char16_t last = units_[static_cast<size_t>(end - 1)];
    const bool endsParagraph = EndsLine(last) && last != kLineBreak;
    if (EndsLine(last)) line.endAdvance = formats_.EndMark(end - 1);
    if (line.hyphenated) line.hyphenAdvance = formats_.Hyphen(end - 1);
    PMReal content = line.hyphenAdvance;
    for (int32 i = line.start; i <= lastShown; ++i) content += advances[static_cast<size_t>(i - line.start)];
    // The inner spaces: those before the last character shown.
    std::vector<bool> stretched(count, false);
    int32 spaces = 0;
    for (int32 i = line.start; i < lastShown; ++i) {
      if (units_[static_cast<size_t>(i)] == kSpace) stretched[static_cast<size_t>(i - line.start)] = true, ++spaces;
    }
    const int32 alignment = formats_.At(line.start).alignment;
    line.alignment = alignment;
    const PMReal room = std::max<PMReal>(0, width - content);
    PMReal offset = 0;
    PMReal perSpace = 0;
    const bool justify = alignment == 3 || (alignment >= 4 && alignment <= 6 && !endsParagraph && end < EndOfText());
    if (justify && spaces > 0) {
      perSpace = room / spaces;
    } else {
      const int32 lastLine = alignment >= 4 && alignment <= 6 ? alignment - 4 : alignment == 3 ? 0 : alignment;
      if (lastLine == 1) offset = room / 2;
      if (lastLine == 2) offset = room;
    }
    line.charX.assign(count + 1, 0);
    PMReal x = left + offset;
    for (size_t k = 0; k < count; ++k) {
      line.charX[k] = x;
      x += advances[k] + (stretched[k] ? perSpace : 0);
    }
    line.charX[count] = x;
    line.width = x - line.charX[0] + line.hyphenAdvance;
    PlaceGlyphs(line, stretched, perSpace);
  }

  // The glyphs of the paragraph's runs that show the line's characters, at the characters'
  // places; the hyphen after the last. Only the runs that reach into the line are visited.
  void PlaceGlyphs(ComposedLine& line, const std::vector<bool>& stretched, PMReal perSpace) {
    const int32 end = line.start + line.span;
    for (int32 i = line.start; i < end;) {
      if (!IsShaped(units_[static_cast<size_t>(i)])) {
        Step();
        ++i;
        continue;
      }
      const ShapedParagraph& paragraph = formats_.Shaped(i);
      int32 next = end;
      const auto firstRun = std::partition_point(paragraph.runEnds.begin(), paragraph.runEnds.end(),
                                                 [&](int32 runEnd) { return runEnd <= line.start; });
      for (auto r = static_cast<size_t>(firstRun - paragraph.runEnds.begin());
           r < paragraph.runs.size() && paragraph.runs[r].textIndex < end; ++r) {
        Step();
        const GlyphRun& run = paragraph.runs[r];
        const std::vector<PMReal>& glyphAdvances = paragraph.glyphAdvances[r];
        GlyphRun placed;
        placed.face = run.face;
        placed.size = run.size;
        placed.horizontalScale = run.horizontalScale;
        placed.textIndex = std::max(run.textIndex, line.start);
        int32 cluster = -1;
        PMReal pen = 0;
        // Glyphs come in the order of their characters.
        const auto first = std::lower_bound(run.characters.begin(), run.characters.end(), line.start);
        for (size_t g = static_cast<size_t>(first - run.characters.begin()); g < run.glyphs.size(); ++g) {
          const int32 character = run.characters[g];
          if (character >= end) break;
          if (character != cluster) {
            cluster = character;
            pen = line.charX[static_cast<size_t>(character - line.start)];
          }
          placed.glyphs.push_back(run.glyphs[g]);
          placed.x.push_back(pen + run.x[g]);
          placed.yOffset.push_back(run.yOffset[g]);
          placed.characters.push_back(character);
          Step();
          pen += glyphAdvances[g];
          if (stretched[static_cast<size_t>(character - line.start)]) pen += perSpace;
        }
        if (!placed.glyphs.empty()) line.runs.push_back(std::move(placed));
      }
      if (paragraph.end < next) next = paragraph.end;
      i = std::max(next, i + 1);
    }
    if (line.hyphenated && !line.runs.empty()) {
      GlyphRun& run = line.runs.back();
      const std::vector<fonts::ShapedGlyph> hyphen = run.face->Shape(u"-", formats_.At(end - 1).features);
      PMReal pen = line.charX.back();
      for (const fonts::ShapedGlyph& glyph : hyphen) {
        run.glyphs.push_back(glyph.glyph);
        run.x.push_back(pen);
        run.yOffset.push_back(0);
        run.characters.push_back(GlyphRun::kHyphenGlyph);
        pen += glyph.advance * run.size * run.horizontalScale;
      }
    }
  }

  int32 EndOfText() const { return static_cast<int32>(units_.size()) - 1; }

  const std::u16string& units_;
  Formats& formats_;
};

void FinishFrames(Composition& composition, const std::vector<FrameBox>& boxes) {
  composition.frames.clear();
  // Each frame's first line start and span, from one pass over the lines.
  std::vector<std::pair<int32, int32>> shares(boxes.size(), {0, 0});
  for (const ComposedLine& line : composition.lines) {
    if (line.frame < 0 || static_cast<size_t>(line.frame) >= boxes.size() || line.start >= composition.textEnd) continue;
    auto& [start, span] = shares[static_cast<size_t>(line.frame)];
    if (span == 0) start = line.start;
    span = line.start + line.span - start;
  }
  int32 next = 0;
  for (size_t f = 0; f < boxes.size(); ++f) {
    ComposedFrame frame{boxes[f].frame, next, 0};
    if (shares[f].second > 0) frame.start = shares[f].first, frame.span = shares[f].second;
    if (frame.span > 0) next = frame.start + frame.span;
    frame.start = frame.span > 0 ? frame.start : next;
    composition.frames.push_back(frame);
  }
  composition.shownEnd = next;
}

// The lines of the footnote threads, after the primary lines: each footnote is composed in the
// column of the frame whose lines show its reference, its lines stacked from that frame's bottom
// edge downwards after the footnotes before it (they take no room from the frame's text), in an
// area as high as the frame: footnote text beyond it is overset. The footnote of a reference in
// overset text has no lines.
void ComposeFootnotes(const StoryData& data, const std::vector<FrameBox>& boxes, Formats& formats, LineFiller& filler,
                      Composition& composition) {
  std::vector<PMReal> below(boxes.size(), 0);
  std::map<UID, int32> references;
  for (const OwnedItem& item : data.OwnedItems()) references.emplace(item.uid, item.position);
  for (const Thread& thread : data.Threads()) {
    if (thread.ownerClass != kFootnoteReferenceBoss) continue;
    const auto reference = references.find(thread.owner);
    const int32 holding = reference == references.end() ? -1 : composition.LineAt(reference->second);
    if (holding < 0 || reference->second >= composition.textEnd) continue;
    const int32 frame = composition.lines[static_cast<size_t>(holding)].frame;
    const PMRect& box = boxes[static_cast<size_t>(frame)].bounds;
    const int32 end = thread.start + thread.length;
    for (int32 pos = thread.start; pos < end && below[static_cast<size_t>(frame)] < box.Height();) {
      ComposedLine line = filler.Fill(pos, end, box.left, box.Width());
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
  formats.SetStory(story);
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
    const bool startsParagraph = pos == 0 || data.Units()[static_cast<size_t>(pos) - 1] == kTextChar_CR;
    if (frameHasLines && startsParagraph && formats.At(pos).keepMode != 0) {
      ++frame, y = 0, frameHasLines = false;
      continue;
    }
    ComposedLine line = filler.Fill(pos, end, box.left, box.Width());
    // The line's size and height come from the characters it shows; a line of nothing but its
    // end takes the end's.
    PMReal height = 0;
    const int32 lineEnd = line.start + line.span;
    const bool onlyEnd = line.span == 1 && EndsLine(data.Units()[static_cast<size_t>(line.start)]);
    Step(static_cast<uint64>(line.span));
    for (int32 i = line.start; i < lineEnd; ++i) {
      if (!onlyEnd && EndsLine(data.Units()[static_cast<size_t>(i)])) continue;
      const CharFormat& format = formats.At(i);
      line.pointSize = std::max(line.pointSize, format.size);
      if (data.Units()[static_cast<size_t>(i)] == kTextChar_TableAnchor) {
        // The table's rows are measured once, here: drawing and the caret use them as they are.
        line.tableRows = formats.TableRows(i);
        PMReal rows = 0;
        for (PMReal row : line.tableRows) rows += row;
        height = std::max({height, format.lineHeight, rows});
        continue;
      }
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

namespace {

// The lines of the text from start (length characters) in a column at the box's left, from its
// top down, as high as they need, but no further than the first line that reaches maxHeight below
// the box's top (one line at least).
std::vector<ComposedLine> ComposeColumn(IDataBase* db, UID story, int32 start, int32 length, const PMRect& box,
                                        PMReal maxHeight) {
  std::vector<ComposedLine> lines;
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model || length <= 0) return lines;
  const StoryData& data = model->GetData();
  const int32 end = std::min<int32>(start + length, static_cast<int32>(data.Units().size()));
  Formats formats(db, story, data);
  formats.SetStory(story);
  LineFiller filler(data, formats);
  PMReal y = box.top;
  for (int32 pos = std::max<int32>(start, 0); pos < end && (lines.empty() || y - box.top < maxHeight);) {
    ComposedLine line = filler.Fill(pos, end, box.left, box.Width());
    const int32 lineEnd = line.start + line.span;
    const bool onlyEnd = line.span == 1 && EndsLine(data.Units()[static_cast<size_t>(line.start)]);
    PMReal height = 0;
    Step(static_cast<uint64>(line.span));
    for (int32 i = line.start; i < lineEnd; ++i) {
      if (!onlyEnd && EndsLine(data.Units()[static_cast<size_t>(i)])) continue;
      const CharFormat& format = formats.At(i);
      line.pointSize = std::max(line.pointSize, format.size);
      height = std::max({height, format.lineHeight, formats.ObjectHeight(i)});
    }
    line.left = box.left;
    line.top = y;
    line.bottom = y + height;
    line.baseline = line.bottom - line.pointSize / 4;
    y += height;
    pos = lineEnd;
    lines.push_back(std::move(line));
  }
  return lines;
}

// A cell's text without its cell end: the characters its lines show.
int32 CellTextLength(const StoryData& data, int32 start, int32 length) {
  const std::u16string& units = data.Units();
  int32 shown = length;
  while (shown > 0 && static_cast<size_t>(start + shown - 1) < units.size() &&
         !IsShaped(units[static_cast<size_t>(start + shown - 1)]) &&
         units[static_cast<size_t>(start + shown - 1)] != kTextChar_CR) {
    --shown;
  }
  return shown;
}

}  // namespace

std::vector<ComposedLine> ComposeCell(IDataBase* db, UID story, int32 start, int32 length, const PMRect& cell,
                                      PMReal anchorSize) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return {};
  const PMRect box{cell.left + kCellInset, cell.top + kCellPadding * anchorSize, std::max(cell.left + kCellInset, cell.right - kCellInset),
                   cell.bottom};
  // A cell's lines beyond the height of the story's tallest frame could not be shown: its row
  // would not fit any frame.
  PMReal tallest = 0;
  for (const FrameBox& frame : FrameBoxes(db, story)) tallest = std::max(tallest, frame.bounds.Height());
  return ComposeColumn(db, story, start, CellTextLength(model->GetData(), start, length), box, tallest);
}

bool EndsLine(char16_t c) { return c == kTextChar_CR || c == kLineBreak || BreakKindOf(c) != 0; }

std::vector<PMReal> TableRowHeights(IDataBase* db, UID story, UID tableFrame, PMReal size) {
  InterfacePtr<ITableFrame> frame(UIDRef(db, tableFrame), IID_ITABLEFRAME);
  const UIDRef modelRef = frame ? frame->GetModelRef() : UIDRef();
  InterfacePtr<ITableModel> table(modelRef, IID_ITABLEMODEL);
  if (!table) return {};
  InterfacePtr<ITableGeometry> geometry(modelRef, IID_ITABLEGEOMETRY);
  InterfacePtr<ITableCellThreads> threads(modelRef, IID_ITABLECELLTHREADS);
  const PMReal column = geometry ? geometry->GetColumnWidth() : 0;
  std::vector<PMReal> rows(static_cast<size_t>(std::max<int32>(table->GetTotalRows(), 0)), 0);
  for (const ITableModel::Cell& cell : table->GetCellRecords()) {
    if (cell.area.topRow < 0 || cell.area.topRow >= static_cast<int32>(rows.size())) continue;
    PMReal& row = rows[static_cast<size_t>(cell.area.topRow)];
    if (cell.kind == kGraphicCellContentBoss && cell.frame != kInvalidUID) {
      row = std::max(row, layout::PathBounds(db, cell.frame).Height());
      continue;
    }
    row = std::max(row, size * kTableRowFactor);
    int32 start = 0, length = 0;
    if (!threads || !threads->GetCellTextRange(cell.gridID, &start, &length)) continue;
    const PMRect box{0, 0, column * std::max<int32>(1, cell.area.rightCol - cell.area.leftCol), 0};
    const std::vector<ComposedLine> lines = ComposeCell(db, story, start, length, box, size);
    // A cell spanning rows takes its height in its first row.
    if (!lines.empty()) row = std::max(row, lines.back().bottom + kCellPadding * size);
  }
  for (PMReal& row : rows) row = row > 0 ? row : size * kTableRowFactor;
  return rows;
}

Composition ComposeStory(IDataBase* db, UID story) { return ComposeFrom(db, story, {}); }

uint64 CompositionSteps() { return steps; }

LineGlyphs GlyphsOf(IDataBase* db, UID story, const ComposedLine& line) {
  LineGlyphs glyphs;
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return glyphs;
  const std::u16string& units = model->GetData().Units();
  const int32 end = std::min<int32>(line.start + line.span, static_cast<int32>(units.size()));
  const auto placeOf = [&](int32 i) {
    const size_t k = static_cast<size_t>(i - line.start);
    return k < line.charX.size() ? line.charX[k] : (line.charX.empty() ? line.left : line.charX.back());
  };
  for (int32 i = std::max<int32>(line.start, 0); i < end; ++i) {
    const char16_t c = units[static_cast<size_t>(i)];
    if (EndsLine(c)) {
      glyphs.ids.push_back(-1);
      glyphs.advances.push_back(line.endAdvance);
      continue;
    }
    if (IsLowSurrogate(c) && i > line.start) continue;  // the second half of a pair
    int32 code = c;
    int32 next = i + 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end) {
      const char16_t low = units[static_cast<size_t>(i) + 1];
      if (IsLowSurrogate(low)) code = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), next = i + 2;
    }
    glyphs.ids.push_back(code);
    glyphs.advances.push_back(placeOf(next) - placeOf(i));
  }
  if (line.hyphenated && end > line.start) {
    const auto at = glyphs.ids.end() - (glyphs.ids.back() == -1 ? 1 : 0);
    const size_t place = static_cast<size_t>(at - glyphs.ids.begin());
    glyphs.ids.insert(at, '-');
    glyphs.advances.insert(glyphs.advances.begin() + static_cast<std::ptrdiff_t>(place), line.hyphenAdvance);
  }
  return glyphs;
}

Composition Recompose(IDataBase* db, UID story, Composition earlier, int32 firstDamaged) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return {};
  if (firstDamaged < 0) return earlier;
  // A change in a table cell's text (or a footnote's) changes what its anchor's line holds: the
  // damage begins at the anchor.
  const StoryData& data = model->GetData();
  int32 damaged = std::min(firstDamaged, std::max(data.Total() - 1, 0));
  for (int32 hops = 0; hops < 16; ++hops) {
    const int32 thread = data.ThreadIndexAt(damaged);
    if (thread <= 0) break;
    UID owner = data.Threads()[static_cast<size_t>(thread)].owner;
    if (InterfacePtr<ITableModel> table{UIDRef(db, owner), IID_ITABLEMODEL}) owner = table->GetTableFrameUID();
    const auto anchor = std::find_if(data.OwnedItems().begin(), data.OwnedItems().end(),
                                     [&](const OwnedItem& item) { return item.uid == owner; });
    if (anchor == data.OwnedItems().end()) break;
    damaged = anchor->position;
  }
  const int32 keepBefore = data.ParagraphStart(std::min(damaged, model->GetPrimaryStoryThreadSpan()));
  const auto firstRedone = std::find_if(earlier.lines.begin(), earlier.lines.end(),
                                        [&](const ComposedLine& line) { return line.start + line.span > keepBefore; });
  earlier.lines.erase(firstRedone, earlier.lines.end());
  return ComposeFrom(db, story, std::move(earlier));
}

}  // namespace hs::text
