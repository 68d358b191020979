#include "host/views/LayoutViewColours.h"

#include "host/app/InterfaceTheme.h"

namespace hs {

namespace {

// The colour `percent` of the way from one colour to another.
uint32 Mix(uint32 from, uint32 to, uint32 percent) {
  uint32 result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32 a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    result |= ((a * (100 - percent) + b * percent) / 100) << shift;
  }
  return result;
}

uint32 Luminance(uint32 rgb) { return (((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000; }

}  // namespace

LayoutViewColours LayoutViewColours::Current() {
  LayoutViewColours colours;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (Luminance(theme.background) >= 128) return colours;
  colours.toolBar = theme.background;
  colours.toolBarEdge = theme.line;
  colours.button = Mix(theme.background, theme.text, 12);
  colours.buttonText = theme.text;
  colours.scrollTrack = Mix(theme.background, 0x000000, 15);
  colours.scrollThumb = Mix(theme.background, theme.text, 30);
  colours.scrollThumbActive = Mix(theme.background, theme.text, 50);
  const uint32 grey = Luminance(Mix(theme.background, 0x000000, 30));
  colours.pasteboard = (grey << 16) | (grey << 8) | grey;
  return colours;
}

}  // namespace hs
