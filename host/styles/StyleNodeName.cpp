// The name of a style (its style information, 0x218) and of a style group (0xCA0E), as the
// object's hierarchy node keeps it.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleInfo.h"

namespace hs {

namespace {

template <class I>
class StyleNodeName final : public CPMUnknown<I> {
public:
  explicit StyleNodeName(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

  PMString GetName() const override {
    InterfacePtr<IStyleGroupHierarchy> node(this, IID_ISTYLEGROUPHIERARCHY);
    return node ? node->GetName() : PMString();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StyleNodeName<IStyleInfo>, kStyleInfoImpl);
HS_REGISTER_IMPLEMENTATION(StyleNodeName<IStyleGroup>, kStyleGroupImpl);

}  // namespace hs
