#pragma once
// A hyperlink source.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On hyperlink sources (0x13504): what kind of source it is.
class IHyperlinkSource : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKSOURCE;
  enum Kind : int32 { kTextSource = 0, kPageItemSource = 1 };

  virtual Kind GetSourceKind() const = 0;
};

}  // namespace hs
