#pragma once
// The IDs of trackers (private block 023).

#include "host/base/HostIDs.h"

namespace hs {

inline constexpr PMIID IID_ITRACKER{0x7F202341};
inline constexpr PMIID IID_ITRACKERREGISTER{0x7F202342};
// Providers of this service answer ITrackerRegister beside IK2ServiceProvider.
inline constexpr ServiceID kTrackerRegisterService{0x7F302341};
// The layout view's widget class, for which layout tools register their trackers.
inline constexpr ClassID kLayoutWidgetClass{0x1D003};

}  // namespace hs
