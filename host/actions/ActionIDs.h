#pragma once
// The IDs of menu actions and the suppressed-UI service (private block 023: classes 0x7F0023xx,
// implementations 0x7F1023xx, interfaces 0x7F2023xx, services 0x7F3023xx).

#include "host/base/HostIDs.h"

namespace hs {

// The action component a module's actions go to, and the host's own component (class 0x180A),
// which a plug-in's component may create to set the state of the host's action 0x1814.
inline constexpr PMIID IID_IACTIONCOMPONENT{0xD201};
inline constexpr ClassID kHostActionComponentBoss{0x180A};
inline constexpr ActionID kHostSharedActionID{0x1814};
inline constexpr ImplementationID kHostActionComponentImpl{0x7F102301};

// Providers of the suppressed-UI service answer ISuppressedUI beside IK2ServiceProvider.
inline constexpr PMIID IID_ISUPPRESSEDUI{0x7F202301};
inline constexpr ServiceID kSuppressedUIService{0x7F302301};
// The host's provider of that service, which a plug-in binds on its own provider boss.
inline constexpr ImplementationID kSuppressedUIProviderImpl{0x7F107D00};

// The control boss the suppressed-UI test API asks about.
inline constexpr ClassID kProbeControlBoss{0x7F002301};

}  // namespace hs
