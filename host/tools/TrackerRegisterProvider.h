#pragma once
// The host's service provider of tracker registrations.

#include "host/base/HostIDs.h"

namespace hs {

// Answers kTrackerRegisterService: a plug-in's boss with this implementation beside its
// ITrackerRegister is asked for its trackers when the host builds its tracker table.
inline constexpr ImplementationID kTrackerRegisterProviderImpl{0x7F102A01};

}  // namespace hs
