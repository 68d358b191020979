#pragma once
// The IDs of the table frame list, from the stand-in's private block 0x7Fx02Exx (classes
// 0x7F002Exx, implementations 0x7F102Exx, interfaces 0x7F202Exx).

#include "host/base/HostIDs.h"

namespace hs {

inline constexpr PMIID IID_ITABLEFRAMELIST{0x7F202E01};
inline constexpr ImplementationID kTableFrameListImpl{0x7F102E01};

}  // namespace hs
