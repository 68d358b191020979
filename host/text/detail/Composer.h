#pragma once
// The line composer: fills a story's threaded text frames with lines (host-internal).
//
// The rule is fixed so that tests can rely on it: each text frame is one column as wide and as
// high as the frame that holds it. Text is shaped with HarfBuzz on the machine's face of its font
// (fonts::FontSource), with pair kerning unless the kerning method is none (0) and the standard
// ligatures when the ligature attribute is on: each stretch of a paragraph whose uniform runs
// share face, point size, horizontal scale and features is shaped whole (kerning reaches across
// a change of colour), split only where the face changes; a character the face lacks is set in
// the face fontconfig falls back to for it (FontSource::FallbackFor). Every character then
// advances by its share of its glyphs' advances at the composed point size and horizontal scale
// (times the desired glyph scaling), plus its own tracking and manual kerning value (ems) and
// desired letter spacing (a share of the space's advance); a space advances by its own advance
// times the desired word spacing. An inline frame advances by its width; a tab to the next tab
// stop of its paragraph (left, right, centred or on a character; past the last, every
// kDefaultTabStep points), measured from the column's left edge; a table anchor and other
// characters that are not shown (break and control characters, private-use characters) by
// nothing. The page number marker (U+0018) is measured as "#" (a page shows its own folio in its
// place, see PageWalk).
//
// A line is as high as the largest leading of the characters it shows (the point size times the
// auto-leading factor when leading is auto), or as its tallest inline frame; its ending character
// counts only on a line that shows nothing else; its baseline stands above its bottom by the
// largest descent of its faces at their sizes. A table anchored in the text makes its line as
// high as the table's rows. A paragraph's lines are set between its left and right indents, its
// first line from the left indent plus the first-line indent (never left of the column); its
// space before stands above it (not at the top of a frame) and its space after below it. Lines
// wrap greedily at spaces; U+000D ends a paragraph and U+000A a line. A word that does not fit is
// hyphenated when its paragraph hyphenates: at the last place the pattern dictionary of its
// language allows (Hyphenation) where it fits with its hyphen, never inside a ligature, under the
// paragraph's settings (the shortest word, the fewest letters before and after the hyphen, the
// most hyphenated lines in a row, capitalised words, and in unjustified text the zone: a word that
// begins within it of the right edge is not hyphenated); the letter before the hyphen kerns with
// it. Then the line is aligned in its column: left, centred, right, or justified (the room left
// over shared among the spaces between its words: every line of a paragraph aligned "justified"
// (3), every line but the last of the other justified alignments (4, 5, 6), whose last line is
// aligned left, centred or right; a line with one word is aligned left). A paragraph with a start
// position other than "anywhere" begins at the top of the next frame (unless it already stands at
// a frame's top), and the line with its U+000D reports that value as its break kind; the column,
// page and frame break characters end their line (break kind 1, 2, 3) and send what follows to
// the next frame. What does not fit the last frame is overset. Only the primary text is composed.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"
#include "host/fonts/detail/FontFace.h"

#include <memory>
#include <vector>

namespace hs {
class IDataBase;
}  // namespace hs

namespace hs::text {

// A run of a line's glyphs in one face and point size: the uniform run of formatting they show
// (so one colour). Each glyph has its index in the face, its pen position along the line (x in
// the frame's inner coordinates, as ComposedLine::left) and the text index of the first character
// it shows (kHyphenGlyph for the hyphen of a hyphenated line).
struct GlyphRun {
  static constexpr int32 kHyphenGlyph = -1;
  std::shared_ptr<const fonts::FontFace> face;
  PMReal size = 0;
  // The glyphs' horizontal scale (1: as the face draws them).
  PMReal horizontalScale = 1;
  // The features the glyphs were shaped with.
  fonts::ShapeFeatures features;
  // The text index the run's formatting is read at.
  int32 textIndex = 0;
  std::vector<int32> glyphs;
  std::vector<PMReal> x;
  std::vector<PMReal> yOffset;
  std::vector<int32> characters;
};

struct ComposedLine {
  int32 start = 0;
  int32 span = 0;
  // 0 none, 1 column, 2 page, 3 or 4 frame, 5 even page.
  int32 breakKind = 0;
  bool hyphenated = false;
  // The index of the frame in the story's thread, and the line's place in that frame's inner
  // coordinates (y grows downwards).
  int32 frame = 0;
  PMReal left = 0;
  PMReal top = 0;
  PMReal bottom = 0;
  PMReal baseline = 0;
  PMReal width = 0;
  // The largest point size on the line.
  PMReal pointSize = 0;
  // The paragraph's alignment (ICompositionStyle::GetAlignment).
  int32 alignment = 0;
  // The line ends in a column, page or frame break character: what follows goes to the next frame.
  bool forcesNextFrame = false;
  // Where each of the line's characters begins, in the frame's inner coordinates: span + 1
  // values, the last where its text ends (before the hyphen of a hyphenated line). The characters
  // of a ligature share its advance; the second half of a surrogate pair advances by nothing.
  std::vector<PMReal> charX;
  // The advance of the hyphen (0 when the line is not hyphenated) and of the mark standing for the
  // line's ending character (a space of its font and size).
  PMReal hyphenAdvance = 0;
  PMReal endAdvance = 0;
  // What is drawn, in order along the line.
  std::vector<GlyphRun> runs;
  // The heights of the rows of the table standing on the line (TableRowHeights, measured when the
  // line was composed): its cells are drawn and placed in these rows.
  std::vector<PMReal> tableRows;
};

struct ComposedFrame {
  UID frame = kInvalidUID;
  int32 start = 0;
  int32 span = 0;
};

struct Composition {
  std::vector<ComposedLine> lines;
  std::vector<ComposedFrame> frames;
  // The end of the primary text (its terminator included) and of the text the frames show.
  int32 textEnd = 0;
  int32 shownEnd = 0;
  // The characters no frame shows, the story's final U+000D not counted.
  int32 Overset() const { return textEnd - 1 > shownEnd ? textEnd - 1 - shownEnd : 0; }
  // The line holding the index; -1 when no line shows it.
  int32 LineAt(int32 index) const;
};

// The characters of a composed line as the host's glyph run gives them: the code points it shows
// (a hyphen after a hyphenated line's text) and -1 for its ending character, with each one's
// advance as composed (the ending character's is a space of its font and size).
struct LineGlyphs {
  std::vector<int32> ids;
  std::vector<PMReal> advances;
};

// Composition costs steps in proportion to the characters it composes and the glyphs and runs it
// places, whatever the text's shape (the runs of one paragraph, the length of its words).
// CompositionSteps counts them on the calling thread, for tests and benchmarks.
uint64 CompositionSteps();

// Composes the story through its last frame. Footnote lines stack below the frame holding their
// reference in an area as high as that frame; what does not fit it is overset.
Composition ComposeStory(IDataBase* db, UID story);

// Given the story's earlier composition and the first index changed since (-1: nothing changed,
// the earlier composition stands), keeps the lines that end before the paragraph holding that index and composes from
// there. The result is the same as a full composition.
Composition Recompose(IDataBase* db, UID story, Composition earlier, int32 firstDamaged);

LineGlyphs GlyphsOf(IDataBase* db, UID story, const ComposedLine& line);

// Whether the character ends its line: a paragraph's end, a forced line break, a column, page or
// frame break.
bool EndsLine(char16_t c);

// The lines of a table cell's text (start and length in the story) composed into the cell's box
// (the frame's inner coordinates): the box less kCellInset on the left and right and
// kCellPadding times the anchor's point size above, as one column as high as its lines need, up
// to the first line that reaches the height of the story's tallest frame (a row any higher fits
// no frame).
std::vector<ComposedLine> ComposeCell(IDataBase* db, UID story, int32 start, int32 length, const PMRect& cell,
                                      PMReal anchorSize);
inline constexpr PMReal kCellInset = 3;
inline constexpr PMReal kCellPadding = 0.15;

// The heights of the rows of the table anchored in a story (by its table frame) at a point size:
// a row is 1.5 times the point size at the anchor high, or as high as the tallest graphic cell
// frame that begins in it, or as the lines of its tallest text cell (ComposeCell) with
// kCellPadding times the point size above and below them. Empty when the frame holds no table.
std::vector<PMReal> TableRowHeights(IDataBase* db, UID story, UID tableFrame, PMReal size);

}  // namespace hs::text
