#pragma once
// A spread: its pages, its layers and the items on each page.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ISpreadLayer;

// On spreads and master spreads (0x502). The pages lie side by side, left to right, the first
// with its left edge at x = 0 of the spread.
class ISpread : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPREAD;

  virtual int32 GetNumPages() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetNthPageUID(int32 index) const = 0;
  // -1 when the page is not on this spread.
  virtual int32 GetPageIndex(UID page) const = 0;
  // Appends the top-level items of the spread's layers whose bounds (in spread coordinates)
  // intersect the page, in z-order (layer by layer, each layer's children in order). The options
  // are accepted as the host takes them; the answer does not depend on them. Nothing for a
  // page index out of range.
  virtual void GetItemsOnPage(int32 pageIndex, UIDList* items, bool16 includePage, bool16 includePasteboard,
                              bool16 topLevelOnly) const = 0;
  // The spread layer of the document layer (its guide part when asked); null when the document
  // layer is unknown. The caller releases it.
  virtual ISpreadLayer* QueryLayer(UID documentLayer, bool16 guidePart) const = 0;
  virtual UID GetSpreadLayerUID(UID documentLayer, bool16 guidePart) const = 0;
  // The index of the page under the point (pasteboard coordinates); -1 when none.
  virtual int32 GetPageIndexAt(const PMPoint& pasteboardPoint) const = 0;
};

}  // namespace hs
