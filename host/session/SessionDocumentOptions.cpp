// The document-open options of the host session.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/base/HostSettings.h"
#include "host/session/ISessionDocumentOptions.h"

namespace hs {

namespace {

// Reports the silent-open switch of the running host's settings, read at each call and turned from
// a C++ truth value into kTrue or kFalse. Host settings must exist when it is called.
class SessionDocumentOptions final : public CPMUnknown<ISessionDocumentOptions> {
public:
  explicit SessionDocumentOptions(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsSilentOpen() const override { return HostSettings::Running()->silentOpen ? kTrue : kFalse; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SessionDocumentOptions, kSessionDocumentOptionsImpl);

}  // namespace hs
