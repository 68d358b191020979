// Parent and child questions by reference (0x2C45).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/utils/IHierarchyUtils.h"

namespace hs {

namespace {

// Turns references into the database and UID pairs that the layout model works on, and gives its
// answers back as a UID or as references. It holds no state and changes nothing in the tree.
class HierarchyUtils final : public CPMUnknown<IHierarchyUtils> {
public:
  explicit HierarchyUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetParentUID(const UIDRef& item) const override {
    return item.IsNull() ? kInvalidUID : layout::ParentOf(item.GetDataBase(), item.GetUID());
  }

  void GetChildren(const UIDRef& item, UIDList* children, bool16 recursive) const override {
    if (item.IsNull() || !children) return;
    IDataBase* db = item.GetDataBase();
    const std::vector<UID> found = recursive ? layout::DescendantsOf(db, item.GetUID()) : layout::ChildrenOf(db, item.GetUID());
    // Found items are added behind what the list already holds, so a caller that wants only this
    // item's children passes an empty list.
    for (UID uid : found) children->Append(UIDRef(db, uid));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HierarchyUtils, kHierarchyUtilsImpl);

}  // namespace hs
