// The object of a link (0x8C2E), read from the link itself.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILink.h"
#include "host/links/ILinkedObject.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class LinkedObject final : public CPMUnknown<ILinkedObject> {
public:
  explicit LinkedObject(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetLinkedObjectUID() const override {
    InterfacePtr<ILink> link(this, IID_ILINK);
    return link ? link->GetObject() : kInvalidUID;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkedObject, kLinkedObjectImpl);

}  // namespace hs
