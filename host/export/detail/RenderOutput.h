#pragma once
// The outputs of the page walk (host-internal): RGB pixels, PNG bytes and PDF files, all drawn
// by MuPDF from one recording of what the walk draws.

#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"
#include "host/drawing/DrawIDs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::exporting {

// What one picture or page shows: the whole spread, or only the item when it is set, over an
// area of the spread (spread coordinates). With a draw mode, the spread is drawn as its view is in
// that mode: with the draw events, the handlers' drawing and the text adornments.
struct Scene {
  IDataBase* db = nullptr;
  UID spread = kInvalidUID;
  UID item = kInvalidUID;
  PMRect area;
  std::optional<DrawMode> drawEvents;
  // Page items (and pages) whose drawn extent misses the area are left out of the walk, and get no
  // draw events: a view drawing only the part of a spread it shows or repaints.
  bool cullToArea = false;
};

// A layout view's background: the pasteboard in a grey (one level for red, green and blue) and
// the paper (spread coordinates: the pages) in white.
struct ViewBackground {
  std::vector<PMRect> paper;
  uchar pasteboardGrey = 255;
};

// 8-bit RGB, rows top to bottom, each padded to a multiple of 4 bytes.
struct RgbPixels {
  int32 width = 0;
  int32 height = 0;
  int32 rowBytes = 0;
  std::vector<uchar> bytes;
};

// The pixel count along an axis: length (points) × scale × resolution / 72, rounded up.
int32 PixelLength(PMReal points, PMReal scale, PMReal resolution);

// Draws the scene on white (or on the view's background); false with error when MuPDF fails or the
// size is empty or too large.
bool RenderPixels(const Scene& scene, PMReal xScale, PMReal yScale, PMReal resolution, RgbPixels& pixels,
                  std::string& error, const ViewBackground* background = nullptr);
// Draws the scene at the scale (pixels per point) on the view's background into width × height
// pixels, 0x00RRGGBB rows stride pixels apart; the area's top-left lands on the first pixel. The
// calling thread's one renderer is reused from drawing to drawing, so its fonts and glyphs stay
// cached (a layout view repaints often). False with error when the size is empty or too large or
// MuPDF fails (the pixels are then left as they were, but for a failure while drawing, which may
// leave part of the drawing in them).
bool RenderViewPixels(const Scene& scene, PMReal scale, const ViewBackground& background, int32 width, int32 height,
                      uint32* pixels, int32 stride, std::string& error);
bool EncodePng(const RgbPixels& pixels, std::vector<uchar>& png, std::string& error);

// The Info entries a PDF export sets.
struct PdfInfo {
  std::string subject;
  std::string title;
  int32 optionA = 0;
  int32 optionB = 0;
};

// One PDF page per scene, each the size of its area. Written to a temporary name in the target's
// folder and renamed into place only when whole; false with error (and no file left) otherwise.
bool WritePdf(const std::filesystem::path& file, const std::vector<Scene>& pages, const PdfInfo& info, std::string& error);

}  // namespace hs::exporting
