#pragma once
// Questions about inline (anchored) items.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On the utilities (0x28B).
class IInlineUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINLINEUTILS;

  // True when the item is the content of an inline (its parent is an inline item); container
  // then receives the inline item.
  virtual bool16 IsInline(const UIDRef& item, UIDRef* container = nullptr) const = 0;
  // The story and text position of the anchor of the item, or of its nearest ancestor that is
  // anchored (an inline item); false when there is none.
  virtual bool16 GetAnchor(const UIDRef& item, UIDRef* story, int32* position) const = 0;
};

}  // namespace hs
