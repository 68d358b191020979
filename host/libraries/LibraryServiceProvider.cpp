// The provider of the library panel service (0x9801).

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/libraries/LibraryIDs.h"

namespace hs {

namespace {

class LibraryServiceProvider final : public CServiceProvider {
public:
  explicit LibraryServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kLibraryPanelService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LibraryServiceProvider, kLibraryServiceProviderImpl);

}  // namespace hs
