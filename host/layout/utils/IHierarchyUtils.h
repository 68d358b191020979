#pragma once
// Parent and child questions by reference.

#include "host/base/UIDList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C45).
class IHierarchyUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHIERARCHYUTILS;

  // kInvalidUID for a spread or an object in no tree.
  virtual UID GetParentUID(const UIDRef& item) const = 0;
  // Appends the item's children (all descendants, depth first, with recursive) to the list.
  virtual void GetChildren(const UIDRef& item, UIDList* children, bool16 recursive) const = 0;
};

}  // namespace hs
