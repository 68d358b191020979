#pragma once
// Setting and reading item bounds.

#include "host/base/PMRect.h"
#include "host/base/UIDList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C5A).
class IBoundsUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOUNDSUTILS;

  // Gives the item the bounds (spread coordinates) in one undoable command: its path bounds
  // become the rectangle mapped back into its inner coordinates.
  virtual ErrorCode SetItemBounds(const UIDRef& item, const PMRect& spreadBounds) = 0;
  // The union of the items' path bounds in pasteboard coordinates; empty for no item.
  virtual PMRect GetPasteboardBounds(const UIDList& items) const = 0;
};

}  // namespace hs
