#pragma once
// The host's own suite of a text selection.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

// On the text selection (0x1D30F).
class ITextSelectionSuite : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTSELECTIONSUITE;

  // Replaces the selection of the story's document by the range [start, end) of the story (a caret
  // when start == end); the selection becomes a text selection. Fails (1, nothing changed) for a
  // null or deleted story or a range outside its text.
  virtual ErrorCode SetTextSelection(const UIDRef& story, int32 start, int32 end) = 0;
};

}  // namespace hs
