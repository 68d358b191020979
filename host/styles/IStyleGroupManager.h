#pragma once
// The paragraph styles of a workspace, as a hierarchy of style groups and styles.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

class IStyleGroupHierarchy;

// On a workspace: the paragraph styles (interface 0xCA0C) and the character styles (0xCA0D, the
// same shape). Styles and groups are persistent UID objects of the workspace's database, reached
// from the root node. The root node and the root style are made on first use: the paragraph root
// style "NormalParagraphStyle" stays outside the hierarchy (no search finds it), the character
// root "[None]" (the "no style" style) is the root node's first child. Fixtures build the rest
// with NewStyleGroup and NewStyle.
class IStyleGroupManager : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPARASTYLEGROUPMANAGER;

  // Joins group names and a style name in a full name.
  static constexpr char16_t kFullNameSeparator = 0xE00B;

  // The root node with a reference for the caller; null when the manager has no database.
  virtual IStyleGroupHierarchy* QueryRootHierarchy() const = 0;
  virtual UID GetRootHierarchyUID() const = 0;
  virtual UID GetRootStyleUID() const = 0;
  // The two default styles: the root style and the workspace's default style (the root style
  // unless SetDefaultStyle chose another).
  virtual void GetDefaultStyleUIDs(UID* rootStyle, UID* defaultStyle) const = 0;
  virtual void SetDefaultStyle(UID style) = 0;
  // The style or group with the full name (group names and the name joined with U+E00B);
  // kInvalidUID when unknown.
  virtual UID FindByFullName(const PMString& fullName) const = 0;
  // The first style with the name, depth-first in child order; kInvalidUID when none.
  virtual UID FindStyleByName(const PMString& name) const = 0;

  // A new group or style, appended to the children of the group (or root) parent; kInvalidUID
  // for the root. Returns its UID, or kInvalidUID when the parent is not a group or the root.
  virtual UID NewStyleGroup(UID parent, const PMString& name) = 0;
  virtual UID NewStyle(UID parent, const PMString& name) = 0;
};

}  // namespace hs
