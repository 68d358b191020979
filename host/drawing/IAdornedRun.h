#pragma once
// The run of a line that an attribute adornment draws.

#include "host/drawing/AdornmentIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IComposedLine;

// On the run object handed to ITextAdornment::Draw (beside the line's IGlyphRun and ILineSegment).
class IAdornedRun : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IADORNEDRUN;

  // The x distance of the run's first character from the line's x origin (the sum of the
  // advances of the glyphs before it).
  virtual PMReal GetXPosition() const = 0;
  // The run's first text index and its number of characters on the line.
  virtual int32 GetTextIndex() const = 0;
  virtual int32 GetCharCount() const = 0;
  // Host: the line, with one reference for the caller.
  virtual IComposedLine* QueryLine() const = 0;
  // Host: makes the run.
  virtual void Set(IComposedLine* line, int32 start, int32 count, PMReal x) = 0;
};

}  // namespace hs
