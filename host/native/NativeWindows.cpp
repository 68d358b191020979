#include "host/native/NativeWindows.h"

#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/views/HostUI.h"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace hs {

namespace {

// Catches the X errors of one host call: installs its own handler, syncs on leaving and puts the
// previous handler back. Not re-entrant, as the host's calls are not.
class ErrorTrap {
public:
  explicit ErrorTrap(Display* display) : display_(display) {
    gError = 0;
    previous_ = XSetErrorHandler(&ErrorTrap::Handle);
  }
  ~ErrorTrap() { Finish(); }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Syncs and restores the previous handler; true when no error came.
  bool Finish() {
    if (done_) return gError == 0;
    XSync(display_, False);
    XSetErrorHandler(previous_);
    done_ = true;
    if (gError != 0) Journal::Write("native", "X error " + std::to_string(gError));
    return gError == 0;
  }

private:
  static int Handle(Display*, XErrorEvent* event) {
    gError = event->error_code;
    return 0;
  }
  static inline int gError = 0;

  Display* display_;
  XErrorHandler previous_ = nullptr;
  bool done_ = false;
};

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The process's handler while the host's connection is open, for errors outside the host's own
// calls (a toolkit loaded as a plug-in installs none, and Xlib's default ends the process).
int HostErrorHandler(Display*, XErrorEvent* event) {
  Journal::Write("native", "X error " + std::to_string(event->error_code) + " on request " +
                               std::to_string(event->request_code) + " outside the host's calls");
  return 0;
}

NativeWindows* Running() {
  Host* host = Host::Get();
  return host ? &host->GetUI().GetNativeWindows() : nullptr;
}

}  // namespace

NativeWindows::~NativeWindows() {
  if (!display_) return;
  XCloseDisplay(AsDisplay(display_));
  // Put the previous handler back unless someone replaced ours meanwhile.
  XErrorHandler current = XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousHandler_));
  if (current != &HostErrorHandler) XSetErrorHandler(current);
}

bool NativeWindows::Available() {
  if (display_ || tried_) return display_ != nullptr;
  Host* host = Host::Get();
  const char* name = std::getenv("DISPLAY");
  if (!host || !host->GetMainLoop().IsInteractive() || !name || !*name) return false;
  tried_ = true;
  // A busy server may refuse a connection for a moment (seen with Xvfb): three tries.
  for (int attempt = 0; attempt < 3 && !display_; ++attempt) {
    if (attempt > 0) poll(nullptr, 0, 100);
    display_ = XOpenDisplay(nullptr);
  }
  if (display_) previousHandler_ = reinterpret_cast<void*>(XSetErrorHandler(&HostErrorHandler));
  Journal::Write("native", display_ ? "display opened" : "display cannot be opened");
  return display_ != nullptr;
}

uint64 NativeWindows::CreatePalette(int32 width, int32 height, const char* title) {
  if (!Available()) return 0;
  Display* display = AsDisplay(display_);
  const unsigned w = width > 0 ? static_cast<unsigned>(width) : 1;
  const unsigned h = height > 0 ? static_cast<unsigned>(height) : 1;
  ErrorTrap trap(display);
  const int screen = DefaultScreen(display);
  Window palette = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, w, h, 0, BlackPixel(display, screen),
                                       WhitePixel(display, screen));
  XStoreName(display, palette, title);
  for (int i = 0; i < 2; ++i) {
    Window child = XCreateSimpleWindow(display, palette, 0, 0, w, h, 0, BlackPixel(display, screen),
                                       WhitePixel(display, screen));
    XMapWindow(display, child);
  }
  XMapWindow(display, palette);
  if (!trap.Finish()) return 0;
  return palette;
}

void NativeWindows::ResizePalette(uint64 palette, int32 width, int32 height) {
  if (!display_ || palette == 0) return;
  const unsigned w = width > 0 ? static_cast<unsigned>(width) : 1;
  const unsigned h = height > 0 ? static_cast<unsigned>(height) : 1;
  Display* display = AsDisplay(display_);
  const uint64 first = FirstChild(palette);
  const uint64 second = first ? NextSibling(first) : 0;
  ErrorTrap trap(display);
  XResizeWindow(display, palette, w, h);
  for (uint64 child : {first, second}) {
    if (child) XResizeWindow(display, child, w, h);
  }
}

void NativeWindows::Destroy(uint64 window) {
  if (!display_ || window == 0) return;
  ErrorTrap trap(AsDisplay(display_));
  XDestroyWindow(AsDisplay(display_), window);
}

uint64 NativeWindows::FirstChild(uint64 window) {
  if (!display_ || window == 0) return 0;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  const bool ok = XQueryTree(display, window, &root, &parent, &children, &count) != 0;
  const uint64 first = ok && count > 0 ? children[0] : 0;
  if (children) XFree(children);
  return trap.Finish() ? first : 0;
}

uint64 NativeWindows::NextSibling(uint64 window) {
  const uint64 parent = Parent(window);
  if (parent == 0) return 0;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  Window root = 0, grandParent = 0, *children = nullptr;
  unsigned count = 0;
  uint64 next = 0;
  if (XQueryTree(display, parent, &root, &grandParent, &children, &count) != 0) {
    for (unsigned i = 0; i + 1 < count; ++i) {
      if (children[i] == window) next = children[i + 1];
    }
  }
  if (children) XFree(children);
  return trap.Finish() ? next : 0;
}

uint64 NativeWindows::Parent(uint64 window) {
  if (!display_ || window == 0) return 0;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  const bool ok = XQueryTree(display, window, &root, &parent, &children, &count) != 0;
  if (children) XFree(children);
  return trap.Finish() && ok ? parent : 0;
}

bool NativeWindows::ClientRect(uint64 window, PMRect& rect) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  if (!trap.Finish() || !ok) return false;
  rect = PMRect{0, 0, static_cast<PMReal>(attributes.width), static_cast<PMReal>(attributes.height)};
  return true;
}

bool NativeWindows::ReadPixel(uint64 window, int32 x, int32 y, uint32& rgb) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image) {
    rgb = static_cast<uint32>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
  }
  return trap.Finish() && image != nullptr;
}

void NativeWindows::Sync() {
  if (display_) XSync(AsDisplay(display_), False);
}

uint64 NativeFirstChild(uint64 window) {
  NativeWindows* windows = Running();
  return windows ? windows->FirstChild(window) : 0;
}

uint64 NativeNextSibling(uint64 window) {
  NativeWindows* windows = Running();
  return windows ? windows->NextSibling(window) : 0;
}

uint64 NativeParent(uint64 window) {
  NativeWindows* windows = Running();
  return windows ? windows->Parent(window) : 0;
}

bool NativeClientRect(uint64 window, PMRect& rect) {
  NativeWindows* windows = Running();
  return windows && windows->ClientRect(window, rect);
}

}  // namespace hs
