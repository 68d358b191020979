// A style group of a workspace's style hierarchy.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"

namespace hs {

namespace {

// Keeps no name of its own: each call asks the hierarchy node on the same object, so a rename
// through the node shows here at once. An object without a node gives an empty name.
class StyleGroup final : public CPMUnknown<IStyleGroup> {
public:
  explicit StyleGroup(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override {
    InterfacePtr<IStyleGroupHierarchy> node(this, IID_ISTYLEGROUPHIERARCHY);
    return node ? node->GetName() : PMString();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleGroup, kStyleGroupImpl);

}  // namespace hs
