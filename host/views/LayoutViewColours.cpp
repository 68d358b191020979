/*
 * Picks the colours a layout view paints with: the struct's light defaults when the theme's
 * background has a luminance of 128 or more, otherwise shades mixed from that background.
 */
#include "host/views/LayoutViewColours.h"

#include "host/app/InterfaceTheme.h"

namespace hs {

namespace {

// The weights sum to 1000, so the result stays within 0 to 255: 0x404040 gives 64000 / 1000 = 64.
uint32 Luminance(uint32 rgb) { return (((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000; }

}  // namespace

LayoutViewColours LayoutViewColours::Current() {
  LayoutViewColours colours;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (Luminance(theme.background) >= 128) return colours;
  colours.toolBar = theme.background;
  colours.toolBarEdge = theme.line;
  colours.button = MixColours(theme.background, theme.text, 12);
  colours.buttonText = theme.text;
  colours.scrollTrack = MixColours(theme.background, 0x000000, 15);
  colours.scrollThumb = MixColours(theme.background, theme.text, 30);
  colours.scrollThumbActive = MixColours(theme.background, theme.text, 50);
  const uint32 grey = Luminance(MixColours(theme.background, 0x000000, 30));
  // One value fills all three channels; DrawLayoutViewPart relies on this, as it passes on only
  // the low byte.
  colours.pasteboard = (grey << 16) | (grey << 8) | grey;
  return colours;
}

}  // namespace hs
