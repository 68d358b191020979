#pragma once
// What a layout view shows, drawn into pixels.

#include "host/base/HostTypes.h"

#include <string>
#include <vector>

namespace hs {

class ILayoutControlData;

// Draws the view's current spread as a window of width × height pixels shows it at the view's zoom
// and scroll (window origin included): the pasteboard grey, the pages white, and the spread's
// items drawn by the export's walk with the screen's draw events (the plug-ins' draw handlers and
// the text adornments). pixels become 0x00RRGGBB rows; false with the error when MuPDF fails (the
// pixels then show the pasteboard) or the view has no document.
bool DrawLayoutView(const ILayoutControlData& view, int32 width, int32 height, std::vector<uint32>& pixels, std::string& error);

// The pasteboard's grey.
inline constexpr uint32 kPasteboardColour = 0xD8D8D8;

}  // namespace hs
