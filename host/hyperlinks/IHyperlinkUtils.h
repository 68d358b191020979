#pragma once
// Hyperlink names.

#include "host/base/PMString.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// A utility interface (0x1352A).
class IHyperlinkUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKUTILS;

  // The hyperlink's name as it was set (the host derives none); empty for another UID.
  virtual PMString GetName(IDataBase* db, UID hyperlink) const = 0;
};

}  // namespace hs
