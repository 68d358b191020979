#pragma once
// The X key symbols the host's own windows handle.

#include "host/base/HostTypes.h"

namespace hs::keysym {

inline constexpr uint32 kSpace = 0x20;
inline constexpr uint32 kBackSpace = 0xff08, kTab = 0xff09, kReturn = 0xff0d, kEscape = 0xff1b, kDelete = 0xffff;
inline constexpr uint32 kHome = 0xff50, kLeft = 0xff51, kUp = 0xff52, kRight = 0xff53, kDown = 0xff54;
inline constexpr uint32 kPageUp = 0xff55, kPageDown = 0xff56, kEnd = 0xff57;
inline constexpr uint32 kKeyPadEnter = 0xff8d, kKeyPadAdd = 0xffab, kKeyPadSubtract = 0xffad;
inline constexpr uint32 kBackTab = 0xfe20;

}  // namespace hs::keysym
