#pragma once
// Which page an item belongs to, and where pages stand.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x832).
class ILayoutUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTUTILS;

  enum PagePosition : int32 { kLeftPage = 0, kSinglePage = 1, kRightPage = 2 };

  // The owner of the item's hierarchy: the page under the centre of the item's bounds (in spread
  // coordinates), or the spread for an item on the pasteboard; a page owns itself. kInvalidUID
  // for an object in no spread.
  virtual UID GetOwnerUID(const UIDRef& item) const = 0;
  // As GetOwnerUID, but kInvalidUID for an item on the pasteboard or on a master spread.
  virtual UID GetPageUID(const UIDRef& item) const = 0;
  virtual bool16 IsMasterPage(const UIDRef& page) const = 0;
  virtual bool16 IsSpread(const UIDRef& object) const = 0;
  // Without facing pages every page is single. With facing pages a document page is right when
  // its number (1-based place in the page list) is odd, else left; on a master spread the first
  // page is left and the others right.
  virtual PagePosition GetPagePosition(const UIDRef& page) const = 0;
};

}  // namespace hs
