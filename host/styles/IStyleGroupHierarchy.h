#pragma once
// One node of a workspace's style hierarchy: the root, a style group or a style.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

// Carried by every style and style group object (and the hierarchy's root), persistent. Children
// keep the order in which they were added.
class IStyleGroupHierarchy : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEGROUPHIERARCHY;

  enum NodeKind : int32 { kRootNode = 1, kStyleNode = 2, kStyleGroupNode = 3 };

  virtual int32 GetHierarchyType() const = 0;
  virtual int32 GetChildCount() const = 0;
  // kInvalidUID for an index out of range.
  virtual UID GetChildUID(int32 index) const = 0;
  // The child's node with a reference for the caller; null for an index out of range.
  virtual IStyleGroupHierarchy* QueryChild(int32 index) const = 0;
  virtual PMString GetName() const = 0;
  // kInvalidUID for the root.
  virtual UID GetParentUID() const = 0;
  // The names of the enclosing groups (below the root) and the node's own name, joined with
  // U+E00B; empty for the root.
  virtual PMString GetFullName() const = 0;
  // The root node of the hierarchy (the node itself for the root).
  virtual UID GetRootUID() const = 0;
  // The first child with the name; kInvalidUID when none.
  virtual UID FindChildByName(const PMString& name) const = 0;

  // Set by the style group manager when it makes the node.
  virtual void SetUp(int32 kind, UID parent, const PMString& name) = 0;
  virtual void AppendChild(UID child) = 0;
  // Index clamped to [0, GetChildCount()].
  virtual void InsertChild(int32 index, UID child) = 0;
  virtual void RemoveChild(UID child) = 0;
  virtual void SetName(const PMString& name) = 0;
};

}  // namespace hs
