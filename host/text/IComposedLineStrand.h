#pragma once
// The composed lines of a story.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

class IComposedLine;
class IFrameList;

// On a story. The lines come from the story's composition (recomposed first when damaged); each
// query makes a new line object that keeps what it was made with.
class IComposedLineStrand : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSEDLINESTRAND;

  virtual int32 GetLineCount() = 0;
  // The line holding the text index; -1 (null) when no line shows it (overset, outside the text).
  virtual int32 GetLineIndexHolding(int32 textIndex) = 0;
  // With one reference for the caller; null for an index out of range.
  virtual IComposedLine* QueryLine(int32 lineIndex) = 0;
  virtual IComposedLine* QueryLineHolding(int32 textIndex) = 0;
  // The story's frame list, with one reference for the caller.
  virtual IFrameList* QueryFrameList() const = 0;
};

}  // namespace hs
