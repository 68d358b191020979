#pragma once
// The IDs of the text-command hooks (private block 01E: classes 0x7F001Exx, implementations
// 0x7F101Exx, interfaces 0x7F201Exx, services 0x7F301Exx).

#include "host/base/HostIDs.h"

namespace hs {

inline constexpr PMIID IID_ITEXTCOMMANDPREPROCESS{0x7F201E01};
inline constexpr PMIID IID_ITEXTCOMMANDPOSTPROCESS{0x7F201E02};

// Providers of these services answer the hook interface beside IK2ServiceProvider.
inline constexpr ServiceID kTextCommandPreProcessService{0x7F301E01};
inline constexpr ServiceID kTextCommandPostProcessService{0x7F301E02};

// The host's providers of the two services, which plug-ins bind on their own hook bosses beside
// the hook interface (private block 043: implementations 0x7F1043xx).
inline constexpr ImplementationID kTextCommandPreProcessProviderImpl{0x7F104301};
inline constexpr ImplementationID kTextCommandPostProcessProviderImpl{0x7F104302};

}  // namespace hs
