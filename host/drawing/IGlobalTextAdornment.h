#pragma once
// An adornment the host draws on every composed line of the text frames it is active for.

#include "host/drawing/AdornmentIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IComposedLine;
class IGlyphRun;
struct GraphicsData;

// On a provider of kGlobalTextAdornmentService. While the host draws a view it asks each provider
// whether it is active for a visible text frame and, if so, has it draw each composed line the
// frame shows, before the line's attribute adornments; providers in ascending priority value
// (ties in registration order). The host asks only the priority, IsActive and Draw; the other
// slots are answered by the plug-in and given no meaning.
class IGlobalTextAdornment : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGLOBALTEXTADORNMENT;

  // Slot 3.
  virtual int32 GetPriority() const = 0;
  // Slot 4.
  virtual bool16 Answer4() const { return kTrue; }
  // Slot 5: the text frame (multi-column item) about to be drawn.
  virtual bool16 IsActive(const IPMUnknown* frameOrStory) = 0;
  // Slots 6 to 9.
  virtual int32 Answer6() const { return 0; }
  virtual bool16 Answer7() const { return kTrue; }
  virtual int32 Answer8() const { return 0; }
  virtual void Unused9() {}
  // Slot 10: one line. Flags: 0 on screen, kAdornmentPrintFlags when printing or writing a PDF. The
  // fourth argument is null; the run is the line's glyph run (IGlyphRun of the line object). The
  // port draws in the inner coordinates of the graphic frame holding the line's text frame.
  virtual void Draw(GraphicsData* graphics, int32 flags, IComposedLine* line, IPMUnknown* unused, IGlyphRun* run) = 0;
  // Slots 11 and 12.
  virtual void Unused11() {}
  virtual void Unused12() {}
};

}  // namespace hs
