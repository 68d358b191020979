#pragma once
// The IDs of the event dispatcher and the HTML-extension event service (private block 023).

#include "host/base/HostIDs.h"

namespace hs {

inline constexpr PMIID IID_IEVENTHANDLER{0x7F202311};
inline constexpr PMIID IID_IEVENTDISPATCHER{0x7F202312};
// On the session.
inline constexpr PMIID IID_IHTMLEXTENSIONEVENTS{0x20D01};

inline constexpr ImplementationID kEventDispatcherImpl{0x7F102311};
inline constexpr ImplementationID kHtmlExtensionEventsImpl{0x7F102312};

}  // namespace hs
