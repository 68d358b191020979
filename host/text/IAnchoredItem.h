#pragma once
// An owned item's link to the story that anchors it.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On inline items (0x262) and footnote references (0x254), persistent: the anchoring story. The
// anchor's text position is where the story records the item.
class IAnchoredItem : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IANCHOREDITEM;
  virtual UID GetStoryUID() const = 0;
  virtual void SetStoryUID(UID story) = 0;
  // The anchor's position in the story; -1 when the story does not record the item.
  virtual int32 GetAnchorPosition() const = 0;
};

}  // namespace hs
