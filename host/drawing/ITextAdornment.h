#pragma once
// An adornment that an attribute's report adds to the runs carrying the attribute.

#include "host/drawing/AdornmentIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IComposedLine;
class IGlyphRun;
struct GraphicsData;

// On an adornment class named by IDrawingStyle::AddAdornment. The host makes one object per class
// for each view it draws and has it draw every run whose report added the class, after the global
// adornments of the run's line; within a run in ascending priority value (ties in the order the
// reports added them).
class ITextAdornment : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTADORNMENT;

  // Slot 3.
  virtual int32 GetPriority() const = 0;
  // Slot 4 (not called by the host).
  virtual void Unused4() {}
  // Slot 5: one run of a line. Flags as for the global adornments (kAdornmentPrintFlags when
  // printing or writing a PDF). The run is an adorned-run object: the line's glyph run
  // (IGlyphRun), the line's segment (ILineSegment, 0x2AA) and the run's place (IAdornedRun). The
  // fourth and sixth arguments are null. Coordinates as for the global adornments.
  virtual void Draw(GraphicsData* graphics, int32 flags, IComposedLine* line, IPMUnknown* more, IGlyphRun* run,
                    IPMUnknown* more2) = 0;
  // Slot 6 (not called by the host).
  virtual int32 Answer6() const { return 0; }
};

}  // namespace hs
