// The page items of a layout selection (0x17F).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ILayoutSelectionSuite.h"
#include "host/selection/ILayoutTarget.h"
#include "host/selection/ISelectionData.h"

namespace hs {

namespace {

class LayoutTarget final : public CPMUnknown<ILayoutTarget> {
public:
  explicit LayoutTarget(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::unique_ptr<UIDList> GetUIDList() const override {
    InterfacePtr<ISelectionOwner> owner(this, IID_ISELECTIONOWNER);
    ISelectionData* data = owner ? owner->GetOwner() : nullptr;
    // The owner link is cleared when the abstract selection is destroyed, so a layout selection
    // that outlives it answers null here.
    if (!data) return nullptr;
    const SelectionState state = selection::GetState(data->GetDataBase());
    // The abstract selection keeps this boss after the kind changes, so a caller may still hold it
    // while text or nothing is selected.
    if (state.kind != SelectionState::Kind::kLayout) return nullptr;
    auto list = std::make_unique<UIDList>(data->GetDataBase());
    for (UID item : state.items) list->Append(item);
    return list;
  }
};

class LayoutSelectionSuite final : public CPMUnknown<ILayoutSelectionSuite> {
public:
  explicit LayoutSelectionSuite(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDList GetItemList() const override {
    // The target sits on the same boss and does all the checks.
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    std::unique_ptr<UIDList> list = target ? target->GetUIDList() : nullptr;
    // The list is copied out because the target's own copy dies with this call; null turns into a
    // list without a database.
    return list ? *list : UIDList();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LayoutTarget, kLayoutTargetImpl);
HS_REGISTER_IMPLEMENTATION(LayoutSelectionSuite, kLayoutSelectionSuiteImpl);

}  // namespace hs
