// NativeWindows' questions about windows: the window tree, sizes and screen positions, what is
// mapped, the window at a screen point, and the pixels a window shows.

#include "host/native/NativeWindows.h"

#include "host/native/XErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <vector>

namespace hs {

namespace {

// A window's parent and children as the server holds them now, asked on the connection (null: none);
// false when the server could not say.
bool QueryTree(void* connection, uint64 window, uint64& parent, std::vector<uint64>& children) {
  // Covers a null connection and id 0 for FirstChild and Parent, which pass display_ on unchecked.
  if (!connection || window == 0) return false;
  Display* display = AsDisplay(connection);
  XErrorTrap trap(display);
  Window root = 0, parentWindow = 0, *list = nullptr;
  unsigned count = 0;
  const bool ok = XQueryTree(display, window, &root, &parentWindow, &list, &count) != 0;
  // The ids are copied out before XFree releases Xlib's list. They run from the bottom of the
  // stacking to the top, so FirstChild gives the lowest child.
  if (ok && list) children.assign(list, list + count);
  if (list) XFree(list);
  parent = parentWindow;
  return trap.Finish() && ok;
}

}  // namespace

uint64 NativeWindows::FirstChild(uint64 window) {
  uint64 parent = 0;
  std::vector<uint64> children;
  return QueryTree(display_, window, parent, children) && !children.empty() ? children[0] : 0;
}

// X has no request for siblings, so the parent's list is fetched and the entry after this window
// taken, the one stacked just above it. With children 11, 12, 13, window 12 gives 13 and window 13
// gives 0.
uint64 NativeWindows::NextSibling(uint64 window) {
  uint64 parent = Parent(window), grandParent = 0;
  std::vector<uint64> children;
  if (parent == 0 || !QueryTree(display_, parent, grandParent, children)) return 0;
  uint64 next = 0;
  // The bound is i + 1 < size() because size() - 1 would wrap to a huge number on an empty list.
  for (std::size_t i = 0; i + 1 < children.size(); ++i) {
    if (children[i] == window) next = children[i + 1];
  }
  return next;
}

// For a top-level window this is the root, or a frame if a window manager reparented it; the root
// itself gives 0.
uint64 NativeWindows::Parent(uint64 window) {
  uint64 parent = 0;
  std::vector<uint64> children;
  return QueryTree(display_, window, parent, children) ? parent : 0;
}

bool NativeWindows::ClientRect(uint64 window, PMRect& rect) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  // The caller's rect is left as it was on failure.
  if (!trap.Finish() || !ok) return false;
  rect = PMRect{0, 0, static_cast<PMReal>(attributes.width), static_cast<PMReal>(attributes.height)};
  return true;
}

bool NativeWindows::ReadPixel(uint64 window, int32 x, int32 y, uint32& rgb) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  // A point outside the window, or a window that is not viewable, raises BadMatch; the trap turns
  // it into false, where Xlib's default handler would end the process.
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image) {
    // Keeps the low 24 bits: 0xFF2F6FB5 becomes 0x2F6FB5.
    rgb = static_cast<uint32>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
  }
  return trap.Finish() && image != nullptr;
}

bool NativeWindows::ScreenPosition(uint64 window, int32& x, int32& y) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  Window child = 0;
  int rootX = 0, rootY = 0;
  // Translates the window's origin straight to root coordinates, which holds at any nesting depth;
  // the position in its attributes is relative to the parent.
  const bool ok =
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child) != 0;
  if (!trap.Finish() || !ok) return false;
  x = rootX;
  y = rootY;
  return true;
}

uint64 NativeWindows::WindowAt(int32 screenX, int32 screenY) {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  const Window root = DefaultRootWindow(display);
  Window at = root, child = 0;
  // Down the stacking: each step finds the topmost mapped child of the window reached that holds
  // the point.
  for (int depth = 0; depth < 64; ++depth) {
    // Each step translates from the root again, so no offsets add up. A child of 0 means nothing
    // deeper holds the point.
    int localX = 0, localY = 0;
    if (XTranslateCoordinates(display, root, at, screenX, screenY, &localX, &localY, &child) == 0 || child == 0) break;
    at = child;
  }
  if (!trap.Finish()) return 0;
  return at == root ? 0 : at;
}

bool NativeWindows::ScreenSize(int32& width, int32& height) {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  width = DisplayWidth(display, DefaultScreen(display));
  height = DisplayHeight(display, DefaultScreen(display));
  return true;
}

bool NativeWindows::IsMapped(uint64 window) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  // IsViewable requires mapped ancestors too: a mapped window inside an unmapped one gives false.
  return trap.Finish() && ok && attributes.map_state == IsViewable;
}

bool NativeWindows::Capture(uint64 window, std::vector<uint32>& pixels, int32& width, int32& height) {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  // Here 0 stands for the whole screen, while the other queries refuse it.
  if (window == 0) window = DefaultRootWindow(display);
  PMRect rect;
  if (!ClientRect(window, rect)) return false;
  XErrorTrap trap(display);
  width = static_cast<int32>(rect.Right());
  height = static_cast<int32>(rect.Bottom());
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  // By now width and height are already overwritten while pixels is not, so the outputs count only
  // after true.
  if (!image) return false;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      // Rows follow one another without padding: at width 100, the pixel at x 5, y 2 lands at 2 *
      // 100 + 5 = 205.
      pixels[static_cast<std::size_t>(y) * width + x] = static_cast<uint32>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return trap.Finish();
}

}  // namespace hs
