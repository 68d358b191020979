#pragma once
// The paragraph styles of a workspace, as a hierarchy of style groups and styles.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

class IStyleGroupHierarchy;

// On a workspace (interface 0xCA0C). Styles and groups are UID objects of the workspace's
// database, reached from the root node. The hierarchy is not persistent yet, and the host's style
// commands do not exist: fixtures build it with NewStyleGroup and NewStyle.
class IStyleGroupManager : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPARASTYLEGROUPMANAGER;

  // The root node with a reference for the caller; null while the workspace has no style.
  virtual IStyleGroupHierarchy* QueryRootHierarchy() const = 0;

  // A new group or style, appended to the children of the group (or root) parent; kInvalidUID
  // for the root. Returns its UID, or kInvalidUID when the parent is not a group or the root.
  virtual UID NewStyleGroup(UID parent, const PMString& name) = 0;
  virtual UID NewStyle(UID parent, const PMString& name) = 0;
};

}  // namespace hs
