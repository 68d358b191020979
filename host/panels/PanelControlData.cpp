// The child widgets of a panel (0x607).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IControlView.h"
#include "host/panels/IPanelControlData.h"

#include <vector>

namespace hs {

namespace {

class PanelControlData final : public CPMUnknown<IPanelControlData> {
public:
  explicit PanelControlData(IPMUnknown* boss) : CPMUnknown(boss) {}
  ~PanelControlData() override { ReleaseAll(); }

  int32 Length() const override { return static_cast<int32>(children_.size()); }
  IControlView* GetWidget(int32 index) const override {
    return index >= 0 && index < Length() ? children_[index].get() : nullptr;
  }
  // The depth counts levels: 1 searches the direct children only, 2 their children too, and 0 or
  // less finds nothing. Direct children are all compared first, so one of them wins over a deeper
  // widget with the same ID; after that each child's whole subtree is searched before the next
  // child's.
  IControlView* FindWidget(WidgetID id, int32 depth) const override {
    if (depth <= 0) return nullptr;
    for (const auto& child : children_) {
      if (child->GetWidgetID() == id) return child.get();
    }
    for (const auto& child : children_) {
      InterfacePtr<IPanelControlData> grandChildren(child, IID_IPANELCONTROLDATA);
      // A child that does not answer the panel control data has no children to search.
      if (!grandChildren) continue;
      if (IControlView* found = grandChildren->FindWidget(id, depth - 1)) return found;
    }
    return nullptr;
  }
  void AddWidget(IControlView* child) override {
    if (!child) return;
    // The list takes a reference of its own, so the caller's stays the caller's.
    child->AddRef();
    children_.emplace_back(child);
  }
  // After the swap the temporary holds the children and releases them while children_ is already
  // empty, so a call back into this object during a release sees no children.
  void ReleaseAll() override { std::vector<InterfacePtr<IControlView>>().swap(children_); }

private:
  std::vector<InterfacePtr<IControlView>> children_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PanelControlData, kPanelControlDataImpl);

}  // namespace hs
