// The name of a style group (0xCA0E), as the group's hierarchy node keeps it.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"

namespace hs {

namespace {

class StyleGroupName final : public CPMUnknown<IStyleGroup> {
public:
  explicit StyleGroupName(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override {
    InterfacePtr<IStyleGroupHierarchy> node(this, IID_ISTYLEGROUPHIERARCHY);
    return node ? node->GetName() : PMString();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleGroupName, kStyleGroupImpl);

}  // namespace hs
