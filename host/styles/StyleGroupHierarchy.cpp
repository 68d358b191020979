// A node of a workspace's style hierarchy.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupHierarchy.h"

#include <vector>

namespace hs {

namespace {

class StyleGroupHierarchy final : public CPMUnknown<IStyleGroupHierarchy> {
public:
  explicit StyleGroupHierarchy(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetHierarchyType() const override { return kind_; }
  int32 GetChildCount() const override { return static_cast<int32>(children_.size()); }
  UID GetChildUID(int32 index) const override {
    return index >= 0 && index < GetChildCount() ? children_[static_cast<std::size_t>(index)] : kInvalidUID;
  }
  IStyleGroupHierarchy* QueryChild(int32 index) const override {
    UID child = GetChildUID(index);
    if (child == kInvalidUID) return nullptr;
    return static_cast<IStyleGroupHierarchy*>(InstantiateInterface(UIDRef(GetDataBase(), child), IID_ISTYLEGROUPHIERARCHY));
  }
  PMString GetName() const override { return name_; }
  UID GetParentUID() const override { return parent_; }

  void SetUp(int32 kind, UID parent, const PMString& name) override {
    kind_ = kind;
    parent_ = parent;
    name_ = name;
  }
  void AppendChild(UID child) override { children_.push_back(child); }

private:
  int32 kind_ = kRootNode;
  UID parent_ = kInvalidUID;
  PMString name_;
  std::vector<UID> children_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleGroupHierarchy, kStyleGroupHierarchyImpl);

}  // namespace hs
