#pragma once
// The place of a layout object in its spread's tree.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On spreads, spread layers, pages and page items (0x2C04). A spread is the root of its tree; its
// children are its spread layers, whose children are the top-level page items; groups and
// frames hold further items. Child order is z-order (first child lowest). A page's parent is its
// spread, but pages are not among the spread's children: the spread's pages are its page list
// (ISpread). Changes are broadcast on the document's subject under protocol 0x2C04.
class IHierarchy : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHIERARCHY;

  virtual int32 GetChildCount() const = 0;
  // kInvalidUID (or null) outside 0..count-1.
  virtual UID GetChildUID(int32 index) const = 0;
  virtual IHierarchy* QueryChild(int32 index) const = 0;
  // -1 when uid is not a child.
  virtual int32 GetChildIndex(UID uid) const = 0;
  virtual std::vector<UID> GetChildren() const = 0;
  // kInvalidUID (or null) for a spread.
  virtual UID GetParentUID() const = 0;
  virtual IHierarchy* QueryParent() const = 0;
  // The spread at the top of the tree (itself for a spread); null for an object in no tree.
  virtual IHierarchy* QueryRoot() const = 0;
  virtual UID GetSpreadUID() const = 0;

  // Makes the object a child of this one at the position (-1 or past the end: at the end),
  // removing it from its former parent first. Nothing happens for this object itself or an
  // object above it.
  virtual void AddChild(IHierarchy* child, int32 position = -1) = 0;
  // Removes this object from its parent's children; the object itself stays.
  virtual void Remove() = 0;
  // Host-internal: sets the parent without touching any child list (copies and new pages).
  virtual void SetParentUID(UID parent) = 0;
  virtual void SetChildren(const std::vector<UID>& children) = 0;
};

}  // namespace hs
