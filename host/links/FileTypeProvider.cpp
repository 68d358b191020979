// The file-type registry's entries are providers of service 0x1702.

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/LinkIDs.h"

namespace hs {

namespace {

class FileTypeProvider final : public CServiceProvider {
public:
  explicit FileTypeProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kFileTypeRegistryService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FileTypeProvider, kFileTypeProviderImpl);

}  // namespace hs
