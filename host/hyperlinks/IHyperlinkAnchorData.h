#pragma once
// The text anchor of a destination.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On destinations (0x1350D), persistent: the story and the text position object (0x13528).
class IHyperlinkAnchorData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKANCHORDATA;

  virtual UID GetStoryUID() const = 0;
  virtual UID GetPositionUID() const = 0;
  virtual void Set(UID story, UID position) = 0;
};

}  // namespace hs
