// The state of one document's selection and its concrete selections.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionData.h"

namespace hs {

namespace {

class SelectionData final : public CPMUnknown<ISelectionData> {
public:
  explicit SelectionData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Others may still hold references to the concrete selections, and their link back is a bare
  // pointer. Clearing it here makes their targets answer null instead of reaching a destroyed
  // owner. A slot that was never filled has no owner interface to clear.
  ~SelectionData() override {
    for (InterfacePtr<IPMUnknown>* concrete : {&layout_, &text_}) {
      InterfacePtr<ISelectionOwner> owner(concrete->get(), IID_ISELECTIONOWNER);
      if (owner) owner->SetOwner(nullptr, SelectionState::Kind::kNone);
    }
  }

  void Init(IDataBase* db) override { db_ = db; }
  IDataBase* GetDataBase() const override { return db_; }
  const SelectionState& Get() const override { return state_; }

  void Set(const SelectionState& state) override {
    // The order of items counts in the comparison: going from items 5, 7 to 7, 5 is a change,
    // while setting 5, 7 again tells nobody.
    if (state == state_) return;
    // Stored before the report, so whoever reads the selection while being told sees the new
    // state.
    state_ = state;
    selection::SelectionChanged(db_);
  }

  IPMUnknown* GetConcreteSelection(SelectionState::Kind kind) const override {
    if (kind == SelectionState::Kind::kLayout) return Concrete(layout_, kLayoutSelectionBoss, kind);
    if (kind == SelectionState::Kind::kText) return Concrete(text_, kTextSelectionBoss, kind);
    return nullptr;
  }

private:
  // Makes the boss on first request and keeps it for the life of this object.
  IPMUnknown* Concrete(InterfacePtr<IPMUnknown>& slot, ClassID boss, SelectionState::Kind kind) const {
    if (!slot) {
      slot = InterfacePtr<IPMUnknown>(CreateObject(boss, IID_IBOSS));
      InterfacePtr<ISelectionOwner> owner(slot.get(), IID_ISELECTIONOWNER);
      // The owner is stored without a reference, so the two objects do not keep each other alive.
      if (owner) owner->SetOwner(const_cast<SelectionData*>(this), kind);
    }
    return slot.get();
  }

  IDataBase* db_ = nullptr;
  SelectionState state_;
  mutable InterfacePtr<IPMUnknown> layout_;
  mutable InterfacePtr<IPMUnknown> text_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SelectionData, kSelectionDataImpl);

}  // namespace hs
