#pragma once
// The colours of a layout view's own parts in the interface's brightness.

#include "host/base/HostTypes.h"

namespace hs {

// The tool bar, its buttons, the scroll bars and the pasteboard around the pages: the light
// interface's greys, or, when the interface is dark (its background darker than middle grey),
// shades of that background, so that the view does not stand out as a bright field among dark
// palettes and menus. The pasteboard is always a grey (equal red, green and blue); pages stay white.
struct LayoutViewColours {
  uint32 toolBar = 0xECECEC;
  uint32 toolBarEdge = 0xA0A0A0;
  uint32 button = 0xFAFAFA;
  uint32 buttonText = 0x000000;
  uint32 scrollTrack = 0xE6E6E6;
  uint32 scrollThumb = 0xA8A8A8;
  uint32 scrollThumbActive = 0x7C7C7C;
  uint32 pasteboard = 0xD8D8D8;

  // The colours for the running host's interface (the light ones without a host).
  static LayoutViewColours Current();
};

}  // namespace hs
