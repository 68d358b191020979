#pragma once
// The host's native windows: X11 windows of its own connection.

#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"

namespace hs {

// The connection opens at the first palette, and only on an interactive host with DISPLAY set;
// otherwise there are no native windows and every question answers "no window" (0 or false).
// The host selects no input and handles no events. Each call checks its result with XSync under a
// scoped error trap (Xlib's error handler is process-wide and the toolkit installs its own): an
// X error, such as a window destroyed behind the host's back, answers "no window" and is
// journaled ("native": "X error ...") instead of ending the process. While the connection is
// open, X errors outside the host's calls (on the toolkit's connection) are journaled too rather
// than ending the process, as a toolkit loaded as a plug-in installs no handler. Main thread only.
class NativeWindows {
public:
  NativeWindows() = default;
  ~NativeWindows();
  NativeWindows(const NativeWindows&) = delete;
  NativeWindows& operator=(const NativeWindows&) = delete;

  // Opens the connection when allowed; true when there is one.
  bool Available();
  bool IsOpen() const { return display_ != nullptr; }

  // A mapped top-level window of the size holding two child windows of the same size, stacked
  // first and second; 0 when there is no connection.
  uint64 CreatePalette(int32 width, int32 height, const char* title);
  // Resizes the palette window and its two children.
  void ResizePalette(uint64 palette, int32 width, int32 height);
  void Destroy(uint64 window);

  // The window's first (bottom-most) child, the next sibling above it, its parent; 0 for none.
  uint64 FirstChild(uint64 window);
  uint64 NextSibling(uint64 window);
  uint64 Parent(uint64 window);
  // (0, 0, width, height) in pixels.
  bool ClientRect(uint64 window, PMRect& rect);
  // The colour of the pixel as 0xRRGGBB, read from the screen inside the window.
  bool ReadPixel(uint64 window, int32 x, int32 y, uint32& rgb);
  // Waits until the server has handled every request.
  void Sync();
  // The X display (a Display*), for tests; null without a connection.
  void* GetDisplay() const { return display_; }

private:
  void* display_ = nullptr;
  void* previousHandler_ = nullptr;
  bool tried_ = false;
};

// For plug-ins: the same questions asked of the running host's native windows; "no window" when
// no host runs or it has no display.
uint64 NativeFirstChild(uint64 window);
uint64 NativeNextSibling(uint64 window);
uint64 NativeParent(uint64 window);
bool NativeClientRect(uint64 window, PMRect& rect);

}  // namespace hs
