/*
 * Paints one X11 window by way of an off-screen pixmap. Begin readies the pixmap with its graphics
 * context and Xft drawable and sets drawing_, which the painting calls test before they touch any
 * of these; End copies the result to the window. Shapes and pixels go through the graphics context
 * and text through the Xft drawable, two paths over one pixmap, so clipping has to be kept in step
 * on both. The measuring calls need only a font and work outside a frame.
 */
#include "host/native/NativeCanvas.h"

#include "host/native/NativeWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// The display travels as void* so that the headers stay free of Xlib; null means there is no
// connection.
Display* DisplayOf(NativeWindows& windows) { return static_cast<Display*>(windows.GetDisplay()); }

unsigned long PixelOf(Display* display, uint32 rgb) {
  // The host's visuals are true-colour (24 or 32 bits): the pixel is the colour itself.
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  // With this mask layout the colour can be used as it is; otherwise the colormap is asked, which
  // costs a round trip to the server per call.
  if (visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF) return rgb;
  XColor colour{};
  // X colour channels have 16 bits. Multiplying by 257 repeats the byte, so that 0x80 becomes
  // 0x8080 and 0xFF becomes 0xFFFF, full intensity.
  colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
  return colour.pixel;
}

XftColor XftColourOf(uint32 rgb) {
  XftColor colour{};
  colour.color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  colour.color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  colour.color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  // Full alpha makes the text opaque; only the antialiased glyph edges blend with what the buffer
  // already holds.
  colour.color.alpha = 0xFFFF;
  colour.pixel = rgb;
  return colour;
}

// The byte length of the UTF-8 character starting at the byte.
std::size_t CharLength(unsigned char lead) {
  // The high bits of the lead byte give the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3. A stray
  // continuation byte such as 0x80 matches none of the tests and counts as 1, so a caller stepping
  // through malformed text still moves forward.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// Nothing is created on the server here; the first Begin does that. The canvas keeps a reference,
// so the NativeWindows object has to outlive it.
NativeCanvas::NativeCanvas(NativeWindows& windows, uint64 window) : windows_(windows), window_(window) {}

NativeCanvas::~NativeCanvas() {
  Display* display = DisplayOf(windows_);
  if (!display) return;
  // The Xft drawable refers to the pixmap, so it goes first. The window and the fonts are not the
  // canvas's and stay.
  if (draw_) XftDrawDestroy(static_cast<XftDraw*>(draw_));
  if (gc_) XFreeGC(display, static_cast<GC>(gc_));
  if (buffer_) XFreePixmap(display, buffer_);
}

void* NativeCanvas::FontOf(NativeFont font) const { return windows_.GetInterfaceFont(font); }

bool NativeCanvas::Begin(int32 width, int32 height, uint32 background) {
  Display* display = DisplayOf(windows_);
  // Cleared before the checks, so that a refused Begin leaves the canvas inert rather than
  // painting into the previous frame.
  drawing_ = false;
  if (!display || window_ == 0 || width <= 0 || height <= 0) return false;
  const int screen = DefaultScreen(display);
  // A smaller frame keeps the larger buffer and uses its top-left corner. Either side being too
  // small replaces the whole pixmap, and the Xft drawable with it, as that is bound to one pixmap.
  if (!buffer_ || width > bufferWidth_ || height > bufferHeight_) {
    if (draw_) XftDrawDestroy(static_cast<XftDraw*>(draw_));
    if (buffer_) XFreePixmap(display, buffer_);
    // Grown with room, so that a window dragged larger does not make a buffer per step.
    bufferWidth_ = std::max(width, bufferWidth_ + bufferWidth_ / 4);
    // Both sides grow together: an 800x600 buffer asked for 801x600 becomes 1000x750. The first
    // time both old sizes are 0, so the buffer gets exactly the size asked for.
    bufferHeight_ = std::max(height, bufferHeight_ + bufferHeight_ / 4);
    buffer_ = XCreatePixmap(display, window_, static_cast<unsigned>(bufferWidth_), static_cast<unsigned>(bufferHeight_),
                            static_cast<unsigned>(DefaultDepth(display, screen)));
    draw_ = XftDrawCreate(display, buffer_, DefaultVisual(display, screen), DefaultColormap(display, screen));
  }
  // Made once and kept when the buffer is replaced: a graphics context serves any drawable of the
  // same screen and depth.
  if (!gc_) gc_ = XCreateGC(display, buffer_, 0, nullptr);
  width_ = width;
  height_ = height;
  // Must be set before the next two calls, as ClearClip and Fill return at once while it is false.
  // The clip of the previous frame has to go before Fill, or the background would cover only part
  // of the frame.
  drawing_ = buffer_ != 0 && draw_ != nullptr;
  ClearClip();
  Fill(0, 0, width, height, background);
  return drawing_;
}

void NativeCanvas::End() { End(0, 0, width_, height_); }

void NativeCanvas::End(int32 x, int32 y, int32 width, int32 height) {
  Display* display = DisplayOf(windows_);
  if (!drawing_ || !display) return;
  // The copy uses the same graphics context as the drawing, so a clip still set would cut it too.
  // drawing_ stays true, so more can be painted and shown without another Begin.
  ClearClip();
  XCopyArea(display, buffer_, window_, static_cast<GC>(gc_), x, y, static_cast<unsigned>(std::max(width, 0)),
            static_cast<unsigned>(std::max(height, 0)), x, y);
  XFlush(display);
}

void NativeCanvas::Fill(int32 x, int32 y, int32 width, int32 height, uint32 rgb) {
  Display* display = DisplayOf(windows_);
  if (!drawing_ || width <= 0 || height <= 0) return;
  XSetForeground(display, static_cast<GC>(gc_), PixelOf(display, rgb));
  XFillRectangle(display, buffer_, static_cast<GC>(gc_), x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
}

void NativeCanvas::Frame(int32 x, int32 y, int32 width, int32 height, uint32 rgb) {
  Display* display = DisplayOf(windows_);
  if (!drawing_ || width <= 0 || height <= 0) return;
  XSetForeground(display, static_cast<GC>(gc_), PixelOf(display, rgb));
  // Line may have left another width in the shared graphics context; width 0 is the server's thin
  // one-pixel line.
  XSetLineAttributes(display, static_cast<GC>(gc_), 0, LineSolid, CapButt, JoinMiter);
  // XDrawRectangle covers one pixel more than the size it is given, in both directions. A 10x5
  // frame therefore passes 9x4, and a width or height of 1 passes 0.
  XDrawRectangle(display, buffer_, static_cast<GC>(gc_), x, y, static_cast<unsigned>(width - 1),
                 static_cast<unsigned>(height - 1));
}

void NativeCanvas::Line(int32 x0, int32 y0, int32 x1, int32 y1, uint32 rgb, int32 lineWidth) {
  Display* display = DisplayOf(windows_);
  if (!drawing_) return;
  XSetForeground(display, static_cast<GC>(gc_), PixelOf(display, rgb));
  // Widths of 1 and below become 0, the thin line; wider lines get round ends that reach past the
  // end points.
  XSetLineAttributes(display, static_cast<GC>(gc_), static_cast<unsigned>(lineWidth > 1 ? lineWidth : 0), LineSolid,
                     CapRound, JoinRound);
  XDrawLine(display, buffer_, static_cast<GC>(gc_), x0, y0, x1, y1);
}

void NativeCanvas::Text(int32 x, int32 baseline, const std::string& utf8, uint32 rgb, NativeFont font) {
  auto* face = static_cast<XftFont*>(FontOf(font));
  // Without a font the text is skipped, though the measures still answer, so a layout keeps its
  // shape.
  if (!drawing_ || !face || utf8.empty()) return;
  XftColor colour = XftColourOf(rgb);
  XftDrawStringUtf8(static_cast<XftDraw*>(draw_), &colour, face, x, baseline,
                    reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
}

void NativeCanvas::Pixels(int32 x, int32 y, int32 width, int32 height, const uint32* pixels, int32 stride) {
  Display* display = DisplayOf(windows_);
  if (!drawing_ || width <= 0 || height <= 0 || !pixels) return;
  const int screen = DefaultScreen(display);
  // XPutImage takes the rows as the server's 32-bit pixels; copy them when the stride differs.
  std::vector<uint32> rows;
  const uint32* data = pixels;
  // Rows that already lie end to end are used in place. Otherwise each is packed: with width 3 and
  // stride 5, row 2 is read from index 10 and written at index 6.
  if (stride != width) {
    rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int32 row = 0; row < height; ++row)
      std::copy_n(pixels + static_cast<std::size_t>(row) * stride, width, rows.data() + static_cast<std::size_t>(row) * width);
    data = rows.data();
  }
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                               ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32*>(data)),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (!image) return;
  XPutImage(display, buffer_, static_cast<GC>(gc_), image, 0, 0, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  // XDestroyImage frees the data along with the image, and this memory belongs to the caller or to
  // the local vector.
  image->data = nullptr;  // the pixels are the caller's
  XDestroyImage(image);
}

void NativeCanvas::SetClip(int32 x, int32 y, int32 width, int32 height) {
  Display* display = DisplayOf(windows_);
  if (!drawing_) return;
  // A negative size becomes 0, an empty clip that lets nothing through, rather than wrapping to a
  // huge unsigned value.
  XRectangle rect{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(std::max(width, 0)),
                  static_cast<unsigned short>(std::max(height, 0))};
  XSetClipRectangles(display, static_cast<GC>(gc_), 0, 0, &rect, 1, Unsorted);
  // Xft keeps its own clip and ignores that of the graphics context, so both are set, and
  // ClearClip resets both.
  XftDrawSetClipRectangles(static_cast<XftDraw*>(draw_), 0, 0, &rect, 1);
}

void NativeCanvas::ClearClip() {
  Display* display = DisplayOf(windows_);
  if (!drawing_) return;
  XSetClipMask(display, static_cast<GC>(gc_), None);
  XftDrawSetClip(static_cast<XftDraw*>(draw_), nullptr);
}

int32 NativeCanvas::TextWidth(const std::string& utf8, NativeFont font) const {
  auto* face = static_cast<XftFont*>(FontOf(font));
  // The nominal width is 7 pixels per byte, not per character: "abc" gives 21, and a two-byte
  // letter gives 14.
  if (!face) return static_cast<int32>(utf8.size()) * 7;
  XGlyphInfo extents{};
  XftTextExtentsUtf8(static_cast<Display*>(windows_.GetDisplay()), face, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &extents);
  // The advance, not the inked width, so trailing spaces count and the result tells where
  // following text would start.
  return extents.xOff;
}

int32 NativeCanvas::Ascent(NativeFont font) const {
  auto* face = static_cast<XftFont*>(FontOf(font));
  return face ? face->ascent : 11;
}

int32 NativeCanvas::LineHeight(NativeFont font) const {
  auto* face = static_cast<XftFont*>(FontOf(font));
  return face ? face->ascent + face->descent : 15;
}

std::string NativeCanvas::Elide(const std::string& utf8, int32 width, NativeFont font) const {
  if (TextWidth(utf8, font) <= width) return utf8;
  static const std::string kEllipsis = "\xE2\x80\xA6";
  std::string best;
  // Tries ever longer starts, each measured together with the ellipsis, and keeps the last that
  // fits; the first one too wide ends the search. The cost is one measurement per character kept.
  for (std::size_t end = 0; end < utf8.size();) {
    end += CharLength(static_cast<unsigned char>(utf8[end]));
    // A sequence cut short at the end of the string can push end past the size, hence the clamp.
    std::string candidate = utf8.substr(0, std::min(end, utf8.size())) + kEllipsis;
    if (TextWidth(candidate, font) > width) break;
    best = std::move(candidate);
  }
  // When not even one character fits, the ellipsis is returned alone, even if it is wider than the
  // width asked for.
  return best.empty() ? kEllipsis : best;
}

}  // namespace hs
