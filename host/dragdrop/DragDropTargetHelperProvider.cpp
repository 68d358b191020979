/*
 * Makes a boss discoverable as a drop-target helper: the service ID answered here is the one the
 * drop code looks up when it collects the helpers to ask.
 */
#include "host/dragdrop/DragDropTargetHelperProvider.h"

#include "host/dragdrop/DropIDs.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class DragDropTargetHelperProvider final : public CServiceProvider {
public:
  explicit DragDropTargetHelperProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kDragDropTargetHelperService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DragDropTargetHelperProvider, kDragDropTargetHelperProviderImpl);

}  // namespace hs
