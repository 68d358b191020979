// The active context of the host session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/base/HostSettings.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/session/IActiveContext.h"

namespace hs {

namespace {

class ActiveContext final : public CPMUnknown<IActiveContext> {
public:
  explicit ActiveContext(IPMUnknown* boss) : CPMUnknown(boss) {}

  IPMUnknown* GetContextDocument() const override {
    UIDRef document = HostSettings::Running()->frontDocument;
    if (document.IsNull()) return nullptr;
    // The document boss belongs to its database; the reference taken here is not kept.
    InterfacePtr<IPMUnknown> boss(InstantiateInterface(document, IID_IBOSS));
    return boss.get();
  }

  IPMUnknown* GetContextSelection() const override {
    // The abstract selection belongs to the active selections; the reference taken here is not kept.
    InterfacePtr<IPMUnknown> manager(selection::ActiveSelection(), IID_ISELECTIONMANAGER);
    return manager.get();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ActiveContext, kActiveContextImpl);

}  // namespace hs
