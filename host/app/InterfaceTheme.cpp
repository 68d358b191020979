/*
 * Derives the colours of the host's own windows from interface colour 3 by mixing that background
 * with a contrasting text colour; without running settings or that colour, the defaults of the
 * struct stand.
 */
#include "host/app/InterfaceTheme.h"

#include "host/base/HostSettings.h"

namespace hs {

uint32 MixColours(uint32 a, uint32 b, int percentOfB) {
  uint32 result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    // Integer division drops the fraction: from 0xF0 to 0x20 at 45 percent, -208 * 45 / 100 is
    // -93, giving 0x93.
    result |= static_cast<uint32>(ca + (cb - ca) * percentOfB / 100) << shift;
  }
  return result;
}

InterfaceTheme InterfaceTheme::Current() {
  InterfaceTheme theme;
  HostSettings* settings = HostSettings::Running();
  if (!settings) return theme;
  const auto& colors = settings->interfaceColors;
  auto found = colors.find(3);
  if (found == colors.end()) return theme;
  const uint32 r = found->second[0] >> 8, g = found->second[1] >> 8, b = found->second[2] >> 8;
  theme.background = (r << 16) | (g << 8) | b;
  // Weighted brightness from 0 to 255: grey 0x53 gives 83, dark; 0xB8 gives 184, light.
  const bool dark = (r * 299 + g * 587 + b * 114) / 1000 < 128;
  theme.text = dark ? 0xF0F0F0 : 0x202020;
  theme.disabledText = MixColours(theme.background, theme.text, 45);
  theme.line = MixColours(theme.background, theme.text, 25);
  theme.content = MixColours(theme.background, dark ? 0x000000 : 0x606060, 15);
  theme.errorText = dark ? 0xFF7070 : 0xB00020;
  return theme;
}

}  // namespace hs
