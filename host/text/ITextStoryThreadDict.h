#pragma once
// The dictionary of an object's story threads.

#include "host/objects/IPMUnknown.h"
#include "host/text/RangeData.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

class ITextStoryThread;

// 0x26C, on an object that keeps threads of a story (a hidden text). The host stand-in never
// calls it; it is declared for the objects that implement it.
class ITextStoryThreadDict : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTSTORYTHREADDICT;

  // The thread with the key (the caller releases it); null when none.
  virtual ITextStoryThread* QueryThread(int32 key) const = 0;
  // The range of the object's anchor character; found (when given) tells whether there is one.
  virtual RangeData GetAnchorTextRange(bool16* found = nullptr) const = 0;
  // Where the object's threads are, or (not in the story) the empty range where they go.
  virtual RangeData GetThreadRange() const = 0;
};

}  // namespace hs
