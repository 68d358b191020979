// The link of a concrete selection to the abstract selection that owns it.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/selection/ISelectionData.h"

namespace hs {

namespace {

class SelectionOwner final : public CPMUnknown<ISelectionOwner> {
public:
  explicit SelectionOwner(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetOwner(ISelectionData* owner, SelectionState::Kind kind) override {
    owner_ = owner;
    kind_ = kind;
  }
  ISelectionData* GetOwner() const override { return owner_; }
  SelectionState::Kind GetKind() const override { return kind_; }

private:
  ISelectionData* owner_ = nullptr;
  SelectionState::Kind kind_ = SelectionState::Kind::kNone;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SelectionOwner, kSelectionOwnerImpl);

}  // namespace hs
