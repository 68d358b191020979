#pragma once
// The line composer: fills a story's threaded text frames with lines (host-internal).
//
// The rule is fixed so that tests can rely on it: each text frame is one column as wide and as
// high as the frame that holds it; characters advance by the metrics of the font in force at the
// composed point size, an inline frame by its width; a line is as high as the largest leading of the characters it shows (the
// point size times the auto-leading factor when leading is auto), or as its tallest inline frame;
// its ending character counts only on a line that shows nothing else. A table anchored in the text
// makes its line as high as the table's rows. Lines wrap greedily at spaces;
// U+000D ends a paragraph and U+000A a line. A word that does not fit is split at the longest
// prefix (at least 3 characters, leaving at least 3) that fits with a hyphen, when the paragraph
// hyphenates and the word has at least 6 characters. A paragraph with a start position other than
// "anywhere" begins at the top of the next frame (unless it already stands at a frame's top), and
// the line with its U+000D reports that value as its break kind; the column, page and frame break
// characters end their line (break kind 1, 2, 3) and send what follows to the next frame. What
// does not fit the last frame is overset. Only the primary text is composed.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"

#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::text {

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
  // The line ends in a column, page or frame break character: what follows goes to the next frame.
  bool forcesNextFrame = false;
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

// The glyphs of a composed line: the code points it shows (a hyphen after a hyphenated line's
// text) and -1 for its ending character, with each glyph's advance (the ending character's is a
// space of its font and size).
struct LineGlyphs {
  std::vector<int32> ids;
  std::vector<PMReal> advances;
};

// Composes the story through its last frame.
Composition ComposeStory(IDataBase* db, UID story);

// Given the story's earlier composition and the first index changed since (-1: nothing changed,
// the earlier composition stands), keeps the lines that end before the paragraph holding that index and composes from
// there. The result is the same as a full composition.
Composition Recompose(IDataBase* db, UID story, Composition earlier, int32 firstDamaged);

LineGlyphs GlyphsOf(IDataBase* db, UID story, const ComposedLine& line);

// The heights of the rows of the table anchored in a story (by its table frame) at a point size:
// a row is 1.5 times the point size at the anchor high, or as high as the tallest graphic cell
// frame that begins in it. Empty when the frame holds no table.
std::vector<PMReal> TableRowHeights(IDataBase* db, UID tableFrame, PMReal size);

}  // namespace hs::text
