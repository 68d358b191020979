#pragma once
// A key event the host passes to event handlers.

#include "host/base/HostTypes.h"

namespace hs {

enum class KeyEventKind { kKeyDown, kKeyCmd, kKeyUp };

// Modifier bits.
inline constexpr uint32 kShiftModifier = 0x1;
inline constexpr uint32 kOptionModifier = 0x2;
inline constexpr uint32 kCommandModifier = 0x4;

// Virtual key codes the host names.
inline constexpr int32 kBackspaceKey = 0x08;
inline constexpr int32 kTabKey = 0x09;
inline constexpr int32 kReturnKey = 0x0D;
inline constexpr int32 kEscapeKey = 0x1B;
inline constexpr int32 kDeleteKey = 0x7F;

struct KeyEvent {
  KeyEventKind kind = KeyEventKind::kKeyDown;
  // The virtual key code, or the character for a printable key.
  int32 key = 0;
  uint32 modifiers = 0;
};

}  // namespace hs
