#pragma once
// The frames a story's text flows through, as composed.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

namespace text {
struct Composition;
}

// On a story, kept in memory (composition is never saved: a reopened document recomposes).
// Any change to the story's text, attributes, frames' geometry or threading, and every undo or
// redo, damages the composition from the first affected index; the composer (0x241) recomposes
// it through the last frame. The host's own queries (the frames' shares of the text, the composed
// lines, overset) recompose what is damaged before they answer.
class IFrameList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFRAMELIST;

  // The first index whose composition is out of date; -1 when the story is composed.
  virtual int32 GetFirstDamagedIndex() const = 0;
  // The text frames (multi-column items) of the story's thread, in order.
  virtual int32 GetFrameCount() const = 0;
  virtual UID GetNthFrameUID(int32 n) const = 0;
  // The text frame showing the index; kInvalidUID for an overset index or one outside the text.
  virtual UID GetFrameHolding(int32 index) = 0;

  // Host: the story's composition, recomposed first when damaged.
  virtual const text::Composition& GetComposition() = 0;
  // Host: brackets a text command's change starting at the index. When nothing else changed
  // since the last composition, only what follows the paragraph holding the index is recomposed.
  virtual void BeginTextChange(int32 index) = 0;
  virtual void EndTextChange() = 0;
};

}  // namespace hs
