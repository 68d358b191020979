#include "host/text/detail/Composer.h"

#include "host/database/IDataBase.h"
#include "host/fonts/IPMFont.h"
#include "host/fonts/detail/FontFace.h"
#include "host/fonts/detail/FontSource.h"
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
#include "host/text/ILanguage.h"
#include "host/text/detail/Hyphenation.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ISpacingStyle.h"
#include "host/textattrs/IHyphenationStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/TabStop.h"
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
// A word longer than this (in UTF-16 units) is no dictionary's: it is not hyphenated.
constexpr int32 kMaxHyphenWord = 64;
constexpr ClassID kLanguageAttr{0x1B1D};
// Past a paragraph's last tab stop, tabs stop every this many points from the column's edge.
constexpr PMReal kDefaultTabStep = 36;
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
  // Hyphenation: on, the dictionary of the text's language (null: none), the shortest word
  // hyphenated, the fewest characters before and after a hyphen, the most hyphenated lines in a
  // row (0: any), the zone (points from the column's right edge) in which a word that does not fit
  // goes whole to the next line (unjustified text), and whether capitalised words are hyphenated.
  bool hyphenate = false;
  const Hyphenation* hyphenation = nullptr;
  int32 hyphenMinWord = 5;
  int32 hyphenAfterFirst = 2;
  int32 hyphenBeforeLast = 2;
  int32 hyphenLimit = 3;
  PMReal hyphenZone = 36;
  bool hyphenateCapitalized = true;
  int32 keepMode = 0;
  int32 alignment = 0;
  std::shared_ptr<const fonts::FontFace> face;
  fonts::ShapeFeatures features;
  // The glyphs' horizontal scale; what each character and each space adds (points).
  PMReal horizontalScale = 1;
  PMReal extra = 0;
  PMReal wordSpacing = 1;
  PMReal letterSpacing = 0;
  // The paragraph's indents and the space above and below it (points), and its tab stops.
  PMReal leftIndent = 0;
  PMReal rightIndent = 0;
  PMReal firstLineIndent = 0;
  PMReal spaceBefore = 0;
  PMReal spaceAfter = 0;
  TabStopTable tabs;
};

// How far below a line's baseline its text in the format reaches: its face's descent at its size.
PMReal DescentOf(const CharFormat& format) { return (format.face ? format.face->Descent() : 0.25) * format.size; }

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

  // What a hyphen before `split` sets at a line's end: the cluster before the split advances as
  // it is shaped followed by the hyphen (kerned with the hyphen, not with the letter that moved to
  // the next line), and the hyphen advances by its own advance after it.
  struct HyphenEnd {
    int32 clusterStart = 0;
    std::vector<PMReal> advances;  // the cluster's characters', from clusterStart
    PMReal hyphen = 0;
    // What the line's text widens by against the characters' advances in the paragraph.
    PMReal growth = 0;
  };
  HyphenEnd Hyphen(int32 split) {
    HyphenEnd end;
    end.clusterStart = split - 1;
    while (end.clusterStart > 0 && split - end.clusterStart < kMaxHyphenWord && !SplitsBefore(end.clusterStart)) --end.clusterStart;
    const CharFormat format = At(split - 1);
    const size_t count = static_cast<size_t>(split - end.clusterStart);
    PMReal before = 0;
    for (int32 i = end.clusterStart; i < split; ++i) before += Advance(i);
    if (!format.face) {
      for (int32 i = end.clusterStart; i < split; ++i) end.advances.push_back(Advance(i));
      end.hyphen = format.size / 2;
      end.growth = end.hyphen;
      return end;
    }
    std::u16string text = data_.Units().substr(static_cast<size_t>(end.clusterStart), count);
    text += u'-';
    const PMReal scale = format.size * format.horizontalScale;
    PMReal cluster = 0;
    for (const fonts::ShapedGlyph& glyph : format.face->Shape(text, format.features)) {
      (static_cast<size_t>(glyph.cluster) < count ? cluster : end.hyphen) += glyph.advance * scale;
    }
    // The spacing each character shown adds, as ShapeRun adds it.
    const PMReal space = format.face->Measure(u" ", format.features) * scale;
    PMReal extra = 0;
    size_t shown = 0;
    for (size_t k = 0; k < count; ++k) {
      if (!IsLowSurrogate(text[k]) || k == 0) extra += format.extra + format.letterSpacing * space, ++shown;
    }
    for (size_t k = 0; k < count; ++k) {
      end.advances.push_back(!IsLowSurrogate(text[k]) || k == 0 ? (cluster + extra) / PMReal(shown) : 0);
    }
    end.growth = cluster + extra + end.hyphen - before;
    return end;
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
    if (format.hyphenate) {
      format.hyphenMinWord = hyphenation->GetMinWordLength();
      format.hyphenAfterFirst = std::max<int32>(1, hyphenation->GetAfterFirst());
      format.hyphenBeforeLast = std::max<int32>(1, hyphenation->GetBeforeLast());
      format.hyphenLimit = std::max<int32>(0, hyphenation->GetHyphenLimit());
      format.hyphenZone = hyphenation->GetZone();
      format.hyphenateCapitalized = hyphenation->GetHyphenateCapitalized() != kFalse;
      const UID language = StyleValue<ITextAttrUID>(style, kLanguageAttr.Get());
      InterfacePtr<ILanguage> named(UIDRef(db_, language), IID_ILANGUAGE);
      format.hyphenation = Hyphenation::ForLanguage(named ? named->GetLanguageID() : 0, named != nullptr);
    }
    InterfacePtr<ITextAttrKeepMode> keep(
        static_cast<ITextAttrKeepMode*>(style->QueryAttribute(kKeepModeAttr, IID_ITEXTATTRKEEPMODE)));
    format.keepMode = keep ? keep->Get() : 0;
    InterfacePtr<IPMFont> font(style->QueryFont());
    if (font) format.face = font->GetFace();
    InterfacePtr<ICompositionStyle> composition(style, IID_ICOMPOSITIONSTYLE);
    if (composition) {
      format.alignment = composition->GetAlignment();
      format.features.ligatures = composition->GetLigatures() != kFalse;
      format.leftIndent = composition->GetLeftIndent();
      format.rightIndent = composition->GetRightIndent();
      format.firstLineIndent = composition->GetFirstLineIndent();
      format.spaceBefore = std::max<PMReal>(0, composition->GetSpaceBefore());
      format.spaceAfter = std::max<PMReal>(0, composition->GetSpaceAfter());
      format.tabs = composition->GetTabStops();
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
  // Shapes the paragraph: each stretch of shaped characters whose uniform runs share face, point
  // size, horizontal scale and features is shaped whole (so that kerning and ligatures reach across
  // a change of colour or spacing), split only where the face changes: a character the face lacks
  // is set in the fallback face that has it (fonts::FontSource::FallbackFor).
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
      const CharFormat first = At(i);
      int32 end = i;
      while (end < paragraph.end && IsShaped(units[static_cast<size_t>(end)])) {
        const CharFormat& format = At(end);
        if (format.face != first.face || format.size != first.size || format.horizontalScale != first.horizontalScale ||
            format.features.kerning != first.features.kerning || format.features.ligatures != first.features.ligatures) {
          break;
        }
        const int32 runEnd = std::min(paragraph.end, end + RunLength(end));
        while (end < runEnd && IsShaped(units[static_cast<size_t>(end)])) ++end;
        if (end < runEnd) break;
      }
      if (!first.face) {
        i = end;
        continue;
      }
      // The stretches of one face.
      std::shared_ptr<const fonts::FontFace> face;
      int32 from = i;
      for (int32 k = i; k < end;) {
        int32 next = k + 1;
        char32_t code = units[static_cast<size_t>(k)];
        if (code >= 0xD800 && code <= 0xDBFF && next < end && IsLowSurrogate(units[static_cast<size_t>(next)])) {
          code = 0x10000 + ((code - 0xD800) << 10) + (units[static_cast<size_t>(next)] - 0xDC00);
          ++next;
        }
        std::shared_ptr<const fonts::FontFace> wanted = FaceOf(first.face, code);
        if (!wanted) wanted = face ? face : first.face;  // a mark stays with its letter
        if (face && wanted != face) {
          ShapeRun(paragraph, from, k, face);
          from = k;
        }
        face = wanted;
        k = next;
      }
      ShapeRun(paragraph, from, end, face);
      i = end;
    }
  }

  // The face that sets the character in text of the face: the face itself when it has the
  // character (or the character is set as a space or "#"), else its fallback; null for a mark,
  // which is set in the face of the character before it.
  static std::shared_ptr<const fonts::FontFace> FaceOf(const std::shared_ptr<const fonts::FontFace>& face, char32_t code) {
    if (code < 0x20 || code == kSpace || code == kPageNumber) return face;
    const bool mark = (code >= 0x0300 && code <= 0x036F) || (code >= 0x0591 && code <= 0x05C7) ||
                      (code >= 0x1AB0 && code <= 0x1AFF) || (code >= 0x20D0 && code <= 0x20FF) ||
                      (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xFE20 && code <= 0xFE2F) || code == 0x200D;
    if (face->GlyphOf(code) != 0) return mark ? nullptr : face;
    if (mark) return nullptr;
    std::shared_ptr<const fonts::FontFace> fallback = fonts::FontSource::Shared().FallbackFor(*face, code);
    return fallback ? fallback : face;
  }

  // Shapes the characters from start to end (shaped characters of one stretch) in the face, at
  // the size, scale and features of the first; each character adds its own run's spacing. The
  // glyphs go into one glyph run per uniform run of formatting (each drawn in its colour).
  void ShapeRun(ShapedParagraph& paragraph, int32 start, int32 end, const std::shared_ptr<const fonts::FontFace>& face) {
    if (start >= end) return;
    const CharFormat format = At(start);
    std::u16string text = data_.Units().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    for (char16_t& c : text) {
      if (c == kTab) c = kSpace;
      if (c == kPageNumber) c = u'#';
    }
    const std::vector<fonts::ShapedGlyph> shaped = face->Shape(text, format.features);
    const PMReal scale = format.size * format.horizontalScale;
    const PMReal space = face->Measure(u" ", format.features) * scale;
    // Where the uniform runs of formatting end within the stretch.
    std::vector<int32> bounds;
    for (int32 k = start; k < end; k = std::min(end, k + RunLength(k))) bounds.push_back(std::min(end, k + RunLength(k)));
    size_t bound = 0;
    GlyphRun run;
    std::vector<PMReal> glyphAdvances;
    const auto begin = [&](int32 textIndex) {
      run = GlyphRun();
      run.face = face;
      run.size = format.size;
      run.horizontalScale = format.horizontalScale;
      run.features = format.features;
      run.textIndex = textIndex;
      glyphAdvances.clear();
    };
    const auto finish = [&](int32 runEnd) {
      if (run.glyphs.empty()) return;
      paragraph.runs.push_back(std::move(run));
      paragraph.runEnds.push_back(runEnd);
      paragraph.glyphAdvances.push_back(std::move(glyphAdvances));
    };
    begin(start);
    const auto base = static_cast<size_t>(start - paragraph.start);
    for (size_t g = 0; g < shaped.size();) {
      // One cluster: its glyphs and the characters up to the next cluster.
      const int32 cluster = shaped[g].cluster;
      if (bound < bounds.size() && start + cluster >= bounds[bound]) {
        while (bound < bounds.size() && start + cluster >= bounds[bound]) ++bound;
        finish(start + cluster);
        begin(start + cluster);
      }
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
      // The spacing each character adds, by its own formatting: a space stretched by the word
      // spacing; every character tracking, manual kerning and letter spacing.
      std::vector<size_t> shown;
      for (int32 k = cluster; k < clusterEnd; ++k) {
        if (!IsLowSurrogate(text[static_cast<size_t>(k)]) || k == cluster) shown.push_back(static_cast<size_t>(k));
        if (k > cluster) paragraph.clusterStart[base + static_cast<size_t>(k)] = false;
      }
      PMReal extra = 0;
      for (size_t k : shown) {
        const CharFormat& own = At(start + static_cast<int32>(k));
        extra += own.extra + own.letterSpacing * space;
        if (text[k] == kSpace) extra += (own.wordSpacing - 1) * advance / PMReal(shown.size());
      }
      glyphAdvances.back() += extra;
      for (size_t k : shown) paragraph.advances[base + k] = (advance + extra) / PMReal(shown.size());
      g = next;
    }
    Step(shaped.size());
    finish(end);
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
  // from the column's left edge inside the paragraph's indents (its first line's by the
  // first-line indent as well, never left of the column); a tab advances to the next tab stop
  // (measured from the column's edge).
  // hyphenatedAbove: how many lines in a row above it end in a hyphen.
  ComposedLine Fill(int32 start, int32 end, PMReal left, PMReal width, int32 hyphenatedAbove = 0) {
    ComposedLine line;
    line.start = start;
    {
      const CharFormat& paragraph = formats_.At(start);
      const bool first = start == 0 || units_[static_cast<size_t>(start) - 1] == kTextChar_CR;
      const PMReal indent = std::max<PMReal>(0, paragraph.leftIndent + (first ? paragraph.firstLineIndent : 0));
      const PMReal right = std::min<PMReal>(width, paragraph.rightIndent);
      indent_ = std::min(indent, std::max<PMReal>(0, width - right));
      left += indent_;
      width = std::max<PMReal>(0, width - indent_ - right);
    }
    advances_.clear();
    lineStart_ = start;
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
      const PMReal advance = c == kTab ? TabAdvance(i, end, indent_ + used, width) : formats_.Advance(i);
      advances_.push_back(advance);
      if (used + advance > width + kTolerance && i > start && c != kSpace) {
        const int32 wordStart = lastSpace >= 0 ? lastSpace : start;
        // In unjustified text a word beginning within the hyphenation zone goes to the next line whole.
        const int32 alignment = formats_.At(start).alignment;
        const PMReal zone = formats_.At(start).hyphenZone;
        const bool justified = alignment >= 3 && alignment <= 6;
        const PMReal before = WidthOf(start, wordStart);
        const bool inZone = !justified && lastSpace > start && width - WidthOf(start, lastSpace - 1) < zone;
        const int32 split = inZone ? 0 : HyphenSplit(wordStart, end, width - before, hyphenatedAbove);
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
  // The advance of the character at the index on the line being filled (measured by Fill).
  PMReal LineAdvance(int32 index) {
    const size_t k = static_cast<size_t>(index - lineStart_);
    return k < advances_.size() ? advances_[k] : formats_.Advance(index);
  }

  // What the tab at the index advances, standing `at` from the column's left edge: to its tab
  // stop (the paragraph's next stop, else the next multiple of kDefaultTabStep after its last),
  // less, for a right, centred or character stop, the width (or half the width) of the text after
  // it up to the next tab, the line's end or (character stop) the stop's character.
  PMReal TabAdvance(int32 index, int32 end, PMReal at, PMReal width) {
    const CharFormat& format = formats_.At(index);
    PMReal stop = -1;
    int32 alignment = TabStop::kTabAlignLeft;
    char32_t alignChar = u'.';
    PMReal last = 0;
    for (int32 t = 0; t < format.tabs.size(); ++t) {
      last = std::max(last, format.tabs[t].GetPosition());
      if (format.tabs[t].GetPosition() > at + kTolerance) {
        stop = format.tabs[t].GetPosition();
        alignment = format.tabs[t].GetAlignment();
        alignChar = format.tabs[t].GetAlignToChar();
        break;
      }
    }
    if (stop < 0) {
      const PMReal from = std::max(last, PMReal(0));
      stop = from + kDefaultTabStep * (std::floor((at - from) / kDefaultTabStep + kTolerance) + 1);
    }
    if (alignment == TabStop::kTabAlignLeft) return stop - at;
    PMReal text = 0;
    for (int32 i = index + 1; i < end && text <= width; ++i) {
      Step();
      const char16_t c = units_[static_cast<size_t>(i)];
      if (c == kTab || EndsLine(c) || (alignment == TabStop::kTabAlignChar && char32_t(c) == alignChar)) break;
      text += formats_.Advance(i);
    }
    return std::max<PMReal>(0, stop - at - (alignment == TabStop::kTabAlignCenter ? text / 2 : text));
  }

  PMReal WidthOf(int32 from, int32 to) {
    PMReal width = 0;
    Step(static_cast<uint64>(std::max(to - from, 0)));
    for (int32 i = from; i < to; ++i) width += LineAdvance(i);
    return width;
  }

  // The length of the longest prefix of the word at wordStart that fits the room with a hyphen,
  // split where the dictionary of the word's language allows under the paragraph's hyphenation
  // settings; 0 when the word may not be split. The punctuation around a word's letters stays
  // with its parts; a word holding other characters (digits, a hyphen) is not hyphenated, nor one
  // longer than kMaxHyphenWord units (it is read no further: a long word costs what a line does).
  int32 HyphenSplit(int32 wordStart, int32 end, PMReal room, int32 hyphenatedAbove) {
    const CharFormat& format = formats_.At(wordStart);
    if (!format.hyphenate || !format.hyphenation) return 0;
    if (format.hyphenLimit > 0 && hyphenatedAbove >= format.hyphenLimit) return 0;
    const Hyphenation* dictionary = format.hyphenation;
    const int32 minWord = format.hyphenMinWord, afterFirst = format.hyphenAfterFirst,
                beforeLast = format.hyphenBeforeLast;
    const bool capitalized = format.hyphenateCapitalized;
    int32 wordEnd = wordStart;
    while (wordEnd < end && wordEnd - wordStart <= kMaxHyphenWord) {
      const char16_t c = units_[static_cast<size_t>(wordEnd)];
      if (c == kSpace || c == kTab || EndsLine(c)) break;
      Step();
      ++wordEnd;
    }
    if (wordEnd - wordStart > kMaxHyphenWord) return 0;
    int32 first = wordStart, last = wordEnd;
    const auto letter = [&](int32 i) { return Hyphenation::IsLetter(units_[static_cast<size_t>(i)]); };
    while (first < last && !letter(first)) ++first;
    while (last > first && !letter(last - 1)) --last;
    int32 letters = 0;
    for (int32 i = first; i < last; ++i) {
      if (!letter(i)) return 0;
      if (!IsLowSurrogate(units_[static_cast<size_t>(i)])) ++letters;
    }
    if (letters == 0 || letters < minWord) return 0;
    if (!capitalized && Hyphenation::IsCapital(units_[static_cast<size_t>(first)])) return 0;
    const std::u16string_view word(units_.data() + first, static_cast<size_t>(last - first));
    PMReal used = 0;
    int32 measured = wordStart;
    int32 best = 0;
    for (int32 point : dictionary->Points(word, afterFirst, beforeLast)) {
      const int32 split = first + point;
      for (; measured < split; ++measured) used += formats_.Advance(measured);
      if (!formats_.SplitsBefore(split)) continue;
      if (used + formats_.Hyphen(split).growth > room + kTolerance) break;
      best = split - wordStart;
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
      advances[static_cast<size_t>(i - line.start)] = LineAdvance(i);
      const char16_t c = units_[static_cast<size_t>(i)];
      if (c != kSpace && c != kTab && !EndsLine(c)) lastShown = i;
    }
    const char16_t last = units_[static_cast<size_t>(end - 1)];
    const bool endsParagraph = EndsLine(last) && last != kLineBreak;
    if (EndsLine(last)) line.endAdvance = formats_.EndMark(end - 1);
    if (line.hyphenated) {
      // The cluster before the hyphen kerns with the hyphen.
      const Formats::HyphenEnd hyphen = formats_.Hyphen(end);
      for (size_t k = 0; k < hyphen.advances.size(); ++k) {
        const int32 i = hyphen.clusterStart + static_cast<int32>(k);
        if (i >= line.start) advances[static_cast<size_t>(i - line.start)] = hyphen.advances[k];
      }
      line.hyphenAdvance = hyphen.hyphen;
    }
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
        placed.features = run.features;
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
  // The line being filled: its start, its indent from the column's left edge and the advance of
  // each character Fill measured.
  int32 lineStart_ = 0;
  PMReal indent_ = 0;
  std::vector<PMReal> advances_;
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
    int32 hyphenated = 0;
    for (int32 pos = thread.start; pos < end && below[static_cast<size_t>(frame)] < box.Height();) {
      ComposedLine line = filler.Fill(pos, end, box.left, box.Width(), hyphenated);
      hyphenated = line.hyphenated ? hyphenated + 1 : 0;
      PMReal descent = 0;
      for (int32 i = line.start; i < line.start + line.span; ++i) {
        line.pointSize = std::max(line.pointSize, formats.At(i).size);
        descent = std::max(descent, DescentOf(formats.At(i)));
      }
      const PMReal height = formats.At(line.start).lineHeight;
      line.frame = frame;
      line.left = box.left;
      line.top = box.bottom + below[static_cast<size_t>(frame)];
      line.bottom = line.top + height;
      line.baseline = line.bottom - descent;
      line.forcesNextFrame = false;
      below[static_cast<size_t>(frame)] += height;
      pos = line.start + line.span;
      composition.lines.push_back(line);
    }
  }
}

// How many of the last lines end in a hyphen, in a row (counted as far as any hyphen limit goes).
int32 HyphenatedAbove(const std::vector<ComposedLine>& lines) {
  constexpr int32 kCounted = 100;
  int32 count = 0;
  for (auto it = lines.rbegin(); it != lines.rend() && it->hyphenated && count < kCounted; ++it) ++count;
  return count;
}

// The space below the line: its paragraph's space after when the line ends the paragraph.
PMReal SpaceAfter(const StoryData& data, Formats& formats, const ComposedLine& line) {
  const int32 last = line.start + line.span - 1;
  if (line.span <= 0 || last >= data.Total() || data.Units()[static_cast<size_t>(last)] != kTextChar_CR) return 0;
  return formats.At(last).spaceAfter;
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
    y = last.bottom - boxes[frame].bounds.top + SpaceAfter(data, formats, last);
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
    // A paragraph's space before stands between it and the line above, not at a frame's top.
    const PMReal before = frameHasLines && startsParagraph ? formats.At(pos).spaceBefore : 0;
    ComposedLine line = filler.Fill(pos, end, box.left, box.Width(), HyphenatedAbove(composition.lines));
    // The line's size and height come from the characters it shows; a line of nothing but its
    // end takes the end's.
    PMReal height = 0;
    PMReal descent = 0;
    const int32 lineEnd = line.start + line.span;
    const bool onlyEnd = line.span == 1 && EndsLine(data.Units()[static_cast<size_t>(line.start)]);
    Step(static_cast<uint64>(line.span));
    for (int32 i = line.start; i < lineEnd; ++i) {
      if (!onlyEnd && EndsLine(data.Units()[static_cast<size_t>(i)])) continue;
      const CharFormat& format = formats.At(i);
      line.pointSize = std::max(line.pointSize, format.size);
      descent = std::max(descent, DescentOf(format));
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
    if (y + before + height > box.Height() + kTolerance) {
      ++frame, y = 0, frameHasLines = false;
      continue;
    }
    y += before;
    line.frame = static_cast<int32>(frame);
    line.left = box.left;
    line.top = box.top + y;
    line.bottom = line.top + height;
    line.baseline = line.bottom - descent;
    y += height + SpaceAfter(data, formats, line);
    composition.lines.push_back(line);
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
    if (!lines.empty() && data.Units()[static_cast<size_t>(pos) - 1] == kTextChar_CR) y += formats.At(pos).spaceBefore;
    ComposedLine line = filler.Fill(pos, end, box.left, box.Width(), HyphenatedAbove(lines));
    const int32 lineEnd = line.start + line.span;
    const bool onlyEnd = line.span == 1 && EndsLine(data.Units()[static_cast<size_t>(line.start)]);
    PMReal height = 0;
    PMReal descent = 0;
    Step(static_cast<uint64>(line.span));
    for (int32 i = line.start; i < lineEnd; ++i) {
      if (!onlyEnd && EndsLine(data.Units()[static_cast<size_t>(i)])) continue;
      const CharFormat& format = formats.At(i);
      line.pointSize = std::max(line.pointSize, format.size);
      descent = std::max(descent, DescentOf(format));
      height = std::max({height, format.lineHeight, formats.ObjectHeight(i)});
    }
    line.left = box.left;
    line.top = y;
    line.bottom = y + height;
    line.baseline = line.bottom - descent;
    y += height + SpaceAfter(data, formats, line);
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
