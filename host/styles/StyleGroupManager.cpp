// The paragraph style hierarchy of a workspace.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"

namespace hs {

namespace {

class StyleGroupManager final : public CPMUnknown<IStyleGroupManager> {
public:
  explicit StyleGroupManager(IPMUnknown* boss) : CPMUnknown(boss) {}

  IStyleGroupHierarchy* QueryRootHierarchy() const override {
    if (root_ == kInvalidUID) return nullptr;
    return static_cast<IStyleGroupHierarchy*>(InstantiateInterface(UIDRef(GetDataBase(), root_), IID_ISTYLEGROUPHIERARCHY));
  }

  UID NewStyleGroup(UID parent, const PMString& name) override {
    return NewNode(kParaStyleGroupBoss, IStyleGroupHierarchy::kStyleGroupNode, parent, name);
  }

  UID NewStyle(UID parent, const PMString& name) override {
    return NewNode(kParaStyleBoss, IStyleGroupHierarchy::kStyleNode, parent, name);
  }

private:
  UID NewNode(ClassID boss, int32 kind, UID parent, const PMString& name) {
    IDataBase* db = GetDataBase();
    if (!db) return kInvalidUID;
    if (root_ == kInvalidUID) root_ = MakeNode(db, kParaStyleGroupBoss, IStyleGroupHierarchy::kRootNode, kInvalidUID, {});
    if (parent == kInvalidUID) parent = root_;
    InterfacePtr<IStyleGroupHierarchy> parentNode(UIDRef(db, parent), IID_ISTYLEGROUPHIERARCHY);
    if (!parentNode || parentNode->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode) return kInvalidUID;
    UID uid = MakeNode(db, boss, kind, parent, name);
    parentNode->AppendChild(uid);
    return uid;
  }

  static UID MakeNode(IDataBase* db, ClassID boss, int32 kind, UID parent, const PMString& name) {
    UID uid = db->NewUID(boss);
    InterfacePtr<IStyleGroupHierarchy> node(UIDRef(db, uid), IID_ISTYLEGROUPHIERARCHY);
    if (node) node->SetUp(kind, parent, name);
    return uid;
  }

  UID root_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleGroupManager, kStyleGroupManagerImpl);

}  // namespace hs
