/*
 * Marks a boss as a provider of the tracker register service: the class supplies just the service
 * ID and inherits everything else from CServiceProvider.
 */
#include "host/tools/TrackerRegisterProvider.h"

#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/tools/TrackerIDs.h"

namespace hs {

namespace {

class TrackerRegisterProvider final : public CServiceProvider {
public:
  explicit TrackerRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kTrackerRegisterService; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TrackerRegisterProvider, kTrackerRegisterProviderImpl);

}  // namespace hs
