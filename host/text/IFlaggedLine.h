#pragma once
// The marks of a composed line: whether a test flagged it, and its start and end marks.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

// On a composed line (0xB308). Lines carry no marks unless a test flags one (Faults::FlagLine);
// a flagged line answers true and marks of 1.
class IFlaggedLine : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFLAGGEDLINE;
  // Slot 3: whether the line is flagged.
  virtual bool16 IsFlagged() const = 0;
  // Slot 4: the line's index among the story's lines.
  virtual int32 GetLineIndex() const = 0;
  // Slot 5: the start mark (1 when flagged, else 0).
  virtual int32 GetStartMark() const = 0;
  // Slot 6: the number of characters.
  virtual int32 GetCharCount() const = 0;
  // Slot 7: the end mark (1 when flagged, else 0).
  virtual int32 GetEndMark() const = 0;
};

}  // namespace hs
