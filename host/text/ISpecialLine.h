#pragma once
// Whether a composed line is special.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

// On a composed line (0xB308). No line is special unless a test marks it (the fault switches'
// MarkSpecialLine); a marked line answers true and non-zero marks.
class ISpecialLine : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPECIALLINE;
  // Slot 3.
  virtual bool16 IsSpecial() const = 0;
  // Slot 4: the line's index among the story's lines.
  virtual int32 GetLineIndex() const = 0;
  // Slot 5: the start mark (1 when special, else 0).
  virtual int32 GetStartMark() const = 0;
  // Slot 6: the number of characters.
  virtual int32 GetCharCount() const = 0;
  // Slot 7: the end mark (1 when special, else 0).
  virtual int32 GetEndMark() const = 0;
};

}  // namespace hs
