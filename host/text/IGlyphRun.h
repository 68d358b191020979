#pragma once
// The glyphs of a composed line.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

// On a composed line: one run for the whole line. Glyph IDs are the code points shown, then a
// hyphen (U+002D) when the line ends in hyphenation, and -1 for the line's ending character
// (U+000D, U+000A, a break character) when it has one. Each glyph's x value is its advance (the
// distance to the next glyph) held in a float as a 16.16 fixed value (the advance times 65536);
// the ending glyph advances by a space of its font and size.
class IGlyphRun : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGLYPHRUN;
  // Slot 3.
  virtual int32 GetGlyphCount() const = 0;
  // Slot 7: with 0, the run's width (the sum of the advances); other values answer 0.
  virtual PMReal GetWidth(int32 which) const = 0;
  // Slot 19: GetGlyphCount() values.
  virtual const int32* GetGlyphIDs() const = 0;
  // Slot 20: GetGlyphCount() values.
  virtual const float* GetXPositions() const = 0;
};

}  // namespace hs
