#pragma once
// The colours of the host's own windows, following the interface colour the palettes follow.

#include "host/base/HostTypes.h"

namespace hs {

// Colours as 0xRRGGBB. The background is interface colour 3 (the palettes' background); on a dark
// background the text is light.
struct InterfaceTheme {
  uint32 background = 0xF0F0F0;
  uint32 text = 0x202020;
  uint32 disabledText = 0x909090;
  uint32 highlight = 0x3874D8;
  uint32 highlightText = 0xFFFFFF;
  uint32 line = 0xB8B8B8;
  uint32 content = 0xD8D8D8;
  uint32 errorText = 0xB00020;

  // The theme of the running host's current interface colours.
  static InterfaceTheme Current();
};

// The colour percentOfB percent of the way from a to b (0xRRGGBB).
uint32 MixColours(uint32 a, uint32 b, int percentOfB);

}  // namespace hs
