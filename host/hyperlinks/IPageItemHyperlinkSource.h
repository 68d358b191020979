#pragma once
// A page item as a hyperlink source.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On page-item sources (0x1350B), persistent: the page item.
class IPageItemHyperlinkSource : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGEITEMHYPERLINKSOURCE;

  virtual UID GetSourceUID() const = 0;
  virtual void SetSourceUID(UID item) = 0;
};

}  // namespace hs
