// The concrete suites of a document's selection (0x19E).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ISelectionData.h"

namespace hs {

namespace {

class IntegratorTarget final : public CPMUnknown<IIntegratorTarget> {
public:
  explicit IntegratorTarget(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::vector<InterfacePtr<IPMUnknown>> GetTarget(PMIID iid) const override {
    std::vector<InterfacePtr<IPMUnknown>> suites;
    InterfacePtr<ISelectionData> data(this, IID_ISELECTIONDATA);
    if (!data) return suites;
    // The state is read anew on each call, so its kind picks the one concrete selection to ask.
    const SelectionState state = selection::GetState(data->GetDataBase());
    IPMUnknown* concrete = data->GetConcreteSelection(state.kind);
    // A selection of no kind gives a null concrete selection, and a boss that does not bind iid
    // gives no suite. Both leave the list empty, so callers need no separate check for either.
    InterfacePtr<IPMUnknown> suite(concrete, iid);
    if (suite) suites.push_back(std::move(suite));
    return suites;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(IntegratorTarget, kIntegratorTargetImpl);

}  // namespace hs
