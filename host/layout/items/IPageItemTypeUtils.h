#pragma once
// Kind tests of page items.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C38). An unknown or null item answers false everywhere.
class IPageItemTypeUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGEITEMTYPEUTILS;

  virtual bool16 IsGroup(const UIDRef& item) const = 0;
  // A group, or a graphic frame with content: an item to descend into.
  virtual bool16 IsContainer(const UIDRef& item) const = 0;
  // A frame whose graphic-frame data names a text frame (text tier).
  virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
  // An item whose parent is an inline (0x262).
  virtual bool16 IsAnchoredObject(const UIDRef& item) const = 0;
  // Content of a table cell: an item whose parent is a graphic cell's content (0x10468).
  virtual bool16 IsTableCellContent(const UIDRef& item) const = 0;
  // Guides.
  virtual bool16 IsExcludedKind(const UIDRef& item) const = 0;
  // An item inside a graphic frame (the frame's content).
  virtual bool16 IsNestedKind(const UIDRef& item) const = 0;
  // An item whose text is reached through 0xB301 (the stand-in's text-path item).
  virtual bool16 IsTextCarrierKind(const UIDRef& item) const = 0;
  // A member of a group, or an inline item.
  virtual bool16 IsGroupMemberOrInline(const UIDRef& item) const = 0;
};

}  // namespace hs
