#pragma once
// A bookmark.

#include "host/base/PMString.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On bookmarks (0x13511), persistent: the name and the destination it points at.
class IHyperlinkBookmark : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKBOOKMARK;

  virtual PMString GetName() const = 0;
  virtual UID GetDestinationUID() const = 0;
  virtual void Set(const PMString& name, UID destination) = 0;
};

}  // namespace hs
