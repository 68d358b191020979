#pragma once
// A push button painted by the host's own windows (alerts, progress).

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

class NativeCanvas;

// A rectangle with a centred label. The default button has a filled accent face (Return presses
// it); the focused one a ring inside its border (Space presses it); a pressed one a darker face.
struct NativeButton {
  std::string text;
  int32 x = 0;
  int32 y = 0;
  int32 width = 0;
  int32 height = 0;
  bool isDefault = false;
  bool focused = false;
  bool pressed = false;

  bool Contains(int32 px, int32 py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  void Paint(NativeCanvas& canvas) const;

  // The width a button needs for its text (at least the common minimum).
  static int32 WidthFor(const NativeCanvas& canvas, const std::string& text);
  static constexpr int32 kHeight = 28;
};

}  // namespace hs
