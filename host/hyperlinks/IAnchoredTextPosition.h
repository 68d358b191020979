#pragma once
// A text position that follows text edits.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On text positions (0x13528), persistent: the story and the index; text inserted at or before the
// index moves it, deleting text around it moves it to the deletion's start.
class IAnchoredTextPosition : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IANCHOREDTEXTPOSITION;

  virtual UID GetStoryUID() const = 0;
  virtual int32 GetTextIndex() const = 0;
  virtual void Set(UID story, int32 index) = 0;
};

}  // namespace hs
