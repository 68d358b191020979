#pragma once
// Drawing on one native window: shapes, text and pixels into a back buffer, shown at once.

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

class NativeWindows;

// The host's interface fonts.
enum class NativeFont { kNormal, kBold, kSmall };

// A painter for one window of the host's own connection. Begin sizes (or reuses) a back buffer,
// the drawing calls paint into it, End copies it onto the window in one request, so nothing
// flickers. Text is anti-aliased UTF-8 in the interface fonts (fontconfig's "DejaVu Sans", or its
// nearest match). Colours are 0xRRGGBB. Without a connection, or before Begin, every call does
// nothing and the measures answer a nominal font. Main thread only; not copyable.
class NativeCanvas {
public:
  NativeCanvas(NativeWindows& windows, uint64 window);
  ~NativeCanvas();
  NativeCanvas(const NativeCanvas&) = delete;
  NativeCanvas& operator=(const NativeCanvas&) = delete;

  // Starts a frame of the size, filled with the colour; false without a window.
  bool Begin(int32 width, int32 height, uint32 background);
  // Copies the frame onto the window (the whole of it, or only the rectangle given).
  void End();
  void End(int32 x, int32 y, int32 width, int32 height);

  void Fill(int32 x, int32 y, int32 width, int32 height, uint32 rgb);
  // A one-pixel outline inside the rectangle.
  void Frame(int32 x, int32 y, int32 width, int32 height, uint32 rgb);
  void Line(int32 x0, int32 y0, int32 x1, int32 y1, uint32 rgb, int32 lineWidth = 1);
  // Text with its baseline at y; clipped to the clip rectangle when one is set.
  void Text(int32 x, int32 baseline, const std::string& utf8, uint32 rgb, NativeFont font = NativeFont::kNormal);
  // Rows of 0x00RRGGBB pixels (stride in pixels) at (x, y).
  void Pixels(int32 x, int32 y, int32 width, int32 height, const uint32* pixels, int32 stride);
  // Limits the drawing calls to the rectangle until ClearClip.
  void SetClip(int32 x, int32 y, int32 width, int32 height);
  void ClearClip();

  int32 TextWidth(const std::string& utf8, NativeFont font = NativeFont::kNormal) const;
  int32 Ascent(NativeFont font = NativeFont::kNormal) const;
  // The height of a line of text (ascent plus descent).
  int32 LineHeight(NativeFont font = NativeFont::kNormal) const;
  // The longest start of the text, cut at a character and followed by "…", that fits the width.
  std::string Elide(const std::string& utf8, int32 width, NativeFont font = NativeFont::kNormal) const;

  int32 GetWidth() const { return width_; }
  int32 GetHeight() const { return height_; }

private:
  void* FontOf(NativeFont font) const;

  NativeWindows& windows_;
  uint64 window_;
  uint64 buffer_ = 0;
  void* gc_ = nullptr;
  void* draw_ = nullptr;
  int32 width_ = 0;
  int32 height_ = 0;
  int32 bufferWidth_ = 0;
  int32 bufferHeight_ = 0;
  bool drawing_ = false;
};

}  // namespace hs
