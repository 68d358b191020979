// The selection manager of a document's abstract selection (0x182).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionData.h"
#include "host/selection/ISelectionManager.h"

namespace hs {

namespace {

class SelectionManager final : public CPMUnknown<ISelectionManager> {
public:
  explicit SelectionManager(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 SelectionExists() const override {
    InterfacePtr<ISelectionData> data(this, IID_ISELECTIONDATA);
    // Without selection data the whole condition is false, so the answer is kFalse. A caret counts
    // as a selection because only the kind is tested, not the length of the range.
    return data && selection::GetState(data->GetDataBase()).kind != SelectionState::Kind::kNone ? kTrue : kFalse;
  }

  void DeselectAll() override {
    InterfacePtr<ISelectionData> data(this, IID_ISELECTIONDATA);
    // A default state has kind kNone and no items. Set ignores a state equal to the current one,
    // so deselecting when nothing is selected causes no report.
    if (data) data->Set(SelectionState());
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SelectionManager, kSelectionManagerImpl);

}  // namespace hs
