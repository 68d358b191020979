#pragma once
// The hyperlinks of a document.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On the document (0x13501), persistent: hyperlinks, destinations and bookmarks in the order they
// were made.
class IHyperlinkTable : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKTABLE;

  virtual int32 GetHyperlinkCount() const = 0;
  virtual UID GetNthHyperlink(int32 index) const = 0;
  virtual std::vector<UID> GetDestinations() const = 0;
  virtual int32 GetBookmarkCount() const = 0;
  virtual UID GetNthBookmark(int32 index) const = 0;

  // The host's bookkeeping.
  virtual void AddHyperlink(UID hyperlink) = 0;
  virtual void AddDestination(UID destination) = 0;
  virtual void AddBookmark(UID bookmark) = 0;
};

}  // namespace hs
