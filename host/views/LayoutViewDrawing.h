#pragma once
// What a layout view shows, drawn into pixels.

#include "host/base/HostTypes.h"

#include <string>
#include <vector>

namespace hs {

class ILayoutControlData;

// A rectangle of pixels: its top-left pixel and its size.
struct PixelBox {
  int32 x = 0;
  int32 y = 0;
  int32 width = 0;
  int32 height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The part of both (empty when they do not overlap).
  PixelBox Intersect(const PixelBox& other) const;
  // The smallest box holding both (an empty one adds nothing).
  PixelBox Union(const PixelBox& other) const;
};

// Draws the view's current spread as a window of width × height pixels shows it at the view's zoom
// and scroll (window origin included): the pasteboard grey, the pages white, and the spread's
// items drawn by the export's walk with the screen's draw events (the plug-ins' draw handlers and
// the text adornments). pixels become 0x00RRGGBB rows; false with the error when MuPDF fails (the
// pixels then show the pasteboard) or the view has no document.
bool DrawLayoutView(const ILayoutControlData& view, int32 width, int32 height, std::vector<uint32>& pixels, std::string& error);

// Draws only the part of that picture in the box (view pixels), into pixels that already hold
// the width × height picture (else the whole picture is drawn): the drawing is clipped to the
// box, and the pages and items whose drawing misses it are not drawn (they get no draw events),
// so a repaint after a small change costs what the change covers. The rest of pixels is left as it
// is. False with the error as DrawLayoutView (the box then shows the pasteboard).
bool DrawLayoutViewPart(const ILayoutControlData& view, int32 width, int32 height, const PixelBox& box,
                        std::vector<uint32>& pixels, std::string& error);

// The pasteboard's grey in a light interface (see LayoutViewColours).
inline constexpr uint32 kPasteboardColour = 0xD8D8D8;

}  // namespace hs
