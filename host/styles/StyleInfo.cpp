// The name of a style, as its style information gives it.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleInfo.h"

namespace hs {

namespace {

class StyleInfo final : public CPMUnknown<IStyleInfo> {
public:
  explicit StyleInfo(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override {
    InterfacePtr<IStyleGroupHierarchy> node(this, IID_ISTYLEGROUPHIERARCHY);
    return node ? node->GetName() : PMString();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleInfo, kStyleInfoImpl);

}  // namespace hs
