#pragma once
// A composed line of a story.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

#include <vector>

namespace hs {

class IComposedLineOwner;

namespace text {
struct ComposedLine;
}

// On a composed-line object (made by the story's composed-line strand; it keeps what it was made
// with). The same object answers its owner (IComposedLineOwner), its segment (0x24C and 0x2AA),
// the flagged-line query (0xB308) and its glyph run (IGlyphRun). Positions are in the inner
// coordinates of the graphic frame holding the line's text frame, y growing downwards.
class IComposedLine : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSEDLINE;

  // Slot 4: the number of characters (the line's ending character included).
  virtual int32 GetCharCount() const = 0;
  // Slot 5: the first text index.
  virtual int32 GetTextIndex() const = 0;
  // Slot 8: the x origin: where the line's first character stands (after alignment).
  virtual PMReal GetXPosition() const = 0;
  // Slot 21: the owner, with one reference for the caller.
  virtual IComposedLineOwner* QueryOwner() const = 0;

  // The line's place among the story's composed lines.
  virtual int32 GetLineIndex() const = 0;
  // 0 none, 1 column, 2 page, 3 or 4 frame, 5 even page: from a break character ending the line,
  // or the start position of the paragraph whose U+000D ends it.
  virtual int32 GetBreakKind() const = 0;
  // The line ends in a hyphenated word.
  virtual bool16 EndsInHyphenation() const = 0;
  // The text frame (multi-column item) the line stands in, and the story.
  virtual UID GetFrameUID() const = 0;
  virtual UIDRef GetStoryRef() const = 0;
  virtual PMReal GetTop() const = 0;
  virtual PMReal GetBottom() const = 0;
  virtual PMReal GetBaseline() const = 0;
  // The width of the characters shown.
  virtual PMReal GetWidth() const = 0;

  // Host: what the glyph run answers (one glyph per character shown, a hyphen glyph for a
  // hyphenated line and -1 for the line's ending character; each glyph's advance) and whether a
  // test flagged the line.
  virtual const std::vector<int32>& GetGlyphIDs() const = 0;
  virtual const std::vector<PMReal>& GetGlyphAdvances() const = 0;
  virtual bool16 IsLineFlagged() const = 0;
  // Host: makes the line.
  struct Setup {
    UIDRef story;
    int32 lineIndex = 0;
    UID frame = kInvalidUID;
    std::vector<int32> glyphs;
    std::vector<PMReal> advances;
    bool flagged = false;
  };
  virtual void Set(const text::ComposedLine& line, Setup setup) = 0;
};

}  // namespace hs
