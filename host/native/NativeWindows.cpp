#include "host/native/NativeWindows.h"

#include "host/base/Utf16.h"

#include "host/native/NativeCanvas.h"
#include "host/native/NativeEvent.h"

#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/base/MainThread.h"
#include "host/views/HostUI.h"

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The process's handler for X errors outside the host's own calls: Xlib's default handler ends the
// process, and a toolkit loaded as a plug-in installs none of its own.
int HostErrorHandler(Display*, XErrorEvent* event) {
  const std::string text = "X error " + std::to_string(event->error_code) + " on request " +
                           std::to_string(event->request_code) + " outside the host's calls";
  if (MainThread::IsCurrent()) {
    Journal::Write("native", text);
  } else {
    std::fprintf(stderr, "zelhost: %s\n", text.c_str());
  }
  return 0;
}

XErrorHandler gPreviousHandler = nullptr;
int gHandlerInstalls = 0;

NativeWindows* Running() {
  Host* host = Host::Get();
  return host ? &host->GetUI().GetNativeWindows() : nullptr;
}

constexpr long kInputMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                            EnterWindowMask | LeaveWindowMask;

uint32 Modifiers(unsigned state) {
  uint32 modifiers = 0;
  if (state & ShiftMask) modifiers |= kNativeShift;
  if (state & ControlMask) modifiers |= kNativeControl;
  if (state & Mod1Mask) modifiers |= kNativeAlt;
  return modifiers;
}

// The text a key types: Latin-1 keysyms are their own code points, keysyms with the Unicode flag
// carry theirs; control characters type nothing.
std::string KeyText(KeySym sym) {
  uint32 code = 0;
  if (sym >= 0x20 && sym <= 0xFF) {
    code = static_cast<uint32>(sym);
  } else if ((sym & 0xFF000000u) == 0x01000000u) {
    code = static_cast<uint32>(sym & 0x00FFFFFFu);
  }
  if (code < 0x20 || code == 0x7F || code > 0x10FFFF) return {};
  return U16ToUtf8(WideToU16(std::wstring(1, static_cast<wchar_t>(code))));
}

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

void NativeWindows::InstallErrorHandler() {
  if (gHandlerInstalls++ == 0) gPreviousHandler = XSetErrorHandler(&HostErrorHandler);
}

void NativeWindows::RemoveErrorHandler() {
  if (gHandlerInstalls == 0 || --gHandlerInstalls > 0) return;
  // Put the previous handler back unless someone replaced ours meanwhile.
  XErrorHandler current = XSetErrorHandler(gPreviousHandler);
  if (current != &HostErrorHandler) XSetErrorHandler(current);
  gPreviousHandler = nullptr;
}

bool NativeWindows::ErrorHandlerInstalled() {
  if (gHandlerInstalls == 0) return false;
  XErrorHandler current = XSetErrorHandler(&HostErrorHandler);
  XSetErrorHandler(current);
  return current == &HostErrorHandler;
}

NativeWindows::~NativeWindows() {
  if (!display_) return;
  sinks_.clear();
  for (void*& font : fonts_) {
    if (font) XftFontClose(AsDisplay(display_), static_cast<XftFont*>(font));
    font = nullptr;
  }
  XCloseDisplay(AsDisplay(display_));
  if (handlerInstalled_) RemoveErrorHandler();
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
  if (display_) {
    InstallErrorHandler();
    handlerInstalled_ = true;
  }
  Journal::Write("native", display_ ? "display opened" : "display cannot be opened");
  return display_ != nullptr;
}

uint64 NativeWindows::CreatePalette(int32 width, int32 height, const char* title, int32 x, int32 y) {
  if (!Available()) return 0;
  Display* display = AsDisplay(display_);
  const unsigned w = width > 0 ? static_cast<unsigned>(width) : 1;
  const unsigned h = height > 0 ? static_cast<unsigned>(height) : 1;
  ErrorTrap trap(display);
  const int screen = DefaultScreen(display);
  Window palette = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, w, h, 0, BlackPixel(display, screen),
                                       WhitePixel(display, screen));
  XStoreName(display, palette, title);
  // The window manager's close box asks (WM_DELETE_WINDOW) instead of ending the connection: a
  // window without the protocol is destroyed by killing its client, the whole host. The request
  // comes as a ClientMessage to this connection, which created the window; DispatchEvents gives
  // it to the palette window's sink as kClose.
  deleteAtom_ = Intern(display, "WM_DELETE_WINDOW");
  Atom protocol = static_cast<Atom>(deleteAtom_);
  XSetWMProtocols(display, palette, &protocol, 1);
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
  sinks_.erase(window);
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

uint64 NativeWindows::CreateTopLevel(NativeWindowRole role, int32 x, int32 y, int32 width, int32 height,
                                     const std::string& title, uint64 owner) {
  if (!Available()) return 0;
  Display* display = AsDisplay(display_);
  const int screen = DefaultScreen(display);
  ErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = kInputMask;
  attributes.override_redirect = role == NativeWindowRole::kPopup ? True : False;
  attributes.bit_gravity = NorthWestGravity;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(std::max(width, 1)),
                    static_cast<unsigned>(std::max(height, 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWEventMask | CWOverrideRedirect | CWBitGravity, &attributes);
  if (window == 0) return 0;
  if (role != NativeWindowRole::kPopup) {
    deleteAtom_ = Intern(display, "WM_DELETE_WINDOW");
    Atom protocol = static_cast<Atom>(deleteAtom_);
    XSetWMProtocols(display, window, &protocol, 1);
    XClassHint* hint = XAllocClassHint();
    if (hint) {
      char name[] = "zelhost";
      char className[] = "Zelhost";
      hint->res_name = name;
      hint->res_class = className;
      XSetClassHint(display, window, hint);
      XFree(hint);
    }
    // A window placed by the program: the window manager keeps the position given.
    XSizeHints* sizes = XAllocSizeHints();
    if (sizes) {
      sizes->flags = PPosition | PSize;
      sizes->x = x;
      sizes->y = y;
      sizes->width = width;
      sizes->height = height;
      XSetWMNormalHints(display, window, sizes);
      XFree(sizes);
    }
  }
  const char* typeName = role == NativeWindowRole::kMain      ? "_NET_WM_WINDOW_TYPE_NORMAL"
                         : role == NativeWindowRole::kDialog  ? "_NET_WM_WINDOW_TYPE_DIALOG"
                         : role == NativeWindowRole::kPalette ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                                              : "_NET_WM_WINDOW_TYPE_POPUP_MENU";
  Atom type = Intern(display, typeName);
  XChangeProperty(display, window, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (owner != 0 && role != NativeWindowRole::kMain) XSetTransientForHint(display, window, owner);
  if (!trap.Finish()) return 0;
  SetTitle(window, title);
  return window;
}

uint64 NativeWindows::CreateChild(uint64 parent, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || parent == 0) return 0;
  Display* display = AsDisplay(display_);
  const int screen = DefaultScreen(display);
  ErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = kInputMask & ~StructureNotifyMask;
  attributes.bit_gravity = NorthWestGravity;
  const Window window = XCreateWindow(display, parent, x, y, static_cast<unsigned>(std::max(width, 1)),
                                      static_cast<unsigned>(std::max(height, 1)), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel | CWEventMask | CWBitGravity, &attributes);
  if (window != 0) XMapWindow(display, window);
  return trap.Finish() ? window : 0;
}

void NativeWindows::SetTitle(uint64 window, const std::string& title) {
  if (!display_ || window == 0) return;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, Intern(display, "_NET_WM_NAME"), Intern(display, "UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

void NativeWindows::Map(uint64 window) {
  if (!display_ || window == 0) return;
  ErrorTrap trap(AsDisplay(display_));
  XMapRaised(AsDisplay(display_), window);
}

void NativeWindows::Unmap(uint64 window) {
  if (!display_ || window == 0) return;
  ErrorTrap trap(AsDisplay(display_));
  XUnmapWindow(AsDisplay(display_), window);
}

void NativeWindows::Raise(uint64 window) {
  if (!display_ || window == 0) return;
  ErrorTrap trap(AsDisplay(display_));
  XRaiseWindow(AsDisplay(display_), window);
}

void NativeWindows::MoveResize(uint64 window, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || window == 0) return;
  ErrorTrap trap(AsDisplay(display_));
  XMoveResizeWindow(AsDisplay(display_), window, x, y, static_cast<unsigned>(std::max(width, 1)),
                    static_cast<unsigned>(std::max(height, 1)));
}

bool NativeWindows::ScreenPosition(uint64 window, int32& x, int32& y) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  Window child = 0;
  int rootX = 0, rootY = 0;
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
  ErrorTrap trap(display);
  const Window root = DefaultRootWindow(display);
  Window at = root, child = 0;
  // Down the stacking: each step finds the topmost mapped child of the window reached that holds
  // the point.
  for (int depth = 0; depth < 64; ++depth) {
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
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  return trap.Finish() && ok && attributes.map_state == IsViewable;
}

void NativeWindows::Focus(uint64 window) {
  if (!display_ || window == 0 || !IsMapped(window)) return;
  ErrorTrap trap(AsDisplay(display_));
  XSetInputFocus(AsDisplay(display_), window, RevertToParent, CurrentTime);
}

bool NativeWindows::Grab(uint64 window) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  const int pointer = XGrabPointer(display, window, False,
                                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
  const int keyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  return trap.Finish() && pointer == GrabSuccess && keyboard == GrabSuccess;
}

void NativeWindows::Ungrab() {
  if (!display_) return;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
}

void NativeWindows::Listen(uint64 window, NativeEventSink* sink) {
  if (window == 0) return;
  if (sink) {
    sinks_[window] = sink;
  } else {
    sinks_.erase(window);
  }
}

void NativeWindows::Unlisten(uint64 window) { sinks_.erase(window); }

int NativeWindows::ConnectionDescriptor() const {
  return display_ ? ConnectionNumber(AsDisplay(display_)) : -1;
}

bool NativeWindows::HasQueuedEvents() const {
  return display_ && XEventsQueued(AsDisplay(display_), QueuedAlready) > 0;
}

void NativeWindows::Flush() {
  if (display_) XFlush(AsDisplay(display_));
}

void NativeWindows::Invalidate(uint64 window, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || window == 0 || width <= 0 || height <= 0) return;
  Display* display = AsDisplay(display_);
  ErrorTrap trap(display);
  XEvent expose{};
  expose.xexpose.type = Expose;
  expose.xexpose.display = display;
  expose.xexpose.window = window;
  expose.xexpose.x = x;
  expose.xexpose.y = y;
  expose.xexpose.width = width;
  expose.xexpose.height = height;
  XSendEvent(display, window, False, ExposureMask, &expose);
  trap.Finish();
}

int NativeWindows::DispatchEvents() { return Dispatch(true); }

int NativeWindows::DispatchWhileBusy() { return Dispatch(false); }

int NativeWindows::Dispatch(bool withInput) {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  // The events queued now, translated first: a sink may run a nested loop that reads more.
  std::vector<NativeEvent> events;
  struct Damage {
    uint64 window;
    int x0, y0, x1, y1;
  };
  std::vector<Damage> damage;
  int dropped = 0;
  int queued = XPending(display);
  while (queued-- > 0) {
    XEvent x{};
    XNextEvent(display, &x);
    NativeEvent event;
    event.window = x.xany.window;
    switch (x.type) {
      case Expose: {
        auto found = std::find_if(damage.begin(), damage.end(), [&](const Damage& d) { return d.window == event.window; });
        const int x0 = x.xexpose.x, y0 = x.xexpose.y, x1 = x0 + x.xexpose.width, y1 = y0 + x.xexpose.height;
        if (found == damage.end()) {
          damage.push_back({event.window, x0, y0, x1, y1});
        } else {
          found->x0 = std::min(found->x0, x0);
          found->y0 = std::min(found->y0, y0);
          found->x1 = std::max(found->x1, x1);
          found->y1 = std::max(found->y1, y1);
        }
        continue;
      }
      case ConfigureNotify:
        event.kind = NativeEvent::Kind::kResize;
        event.x = x.xconfigure.x;
        event.y = x.xconfigure.y;
        event.width = x.xconfigure.width;
        event.height = x.xconfigure.height;
        break;
      case ButtonPress:
      case ButtonRelease:
        event.x = x.xbutton.x;
        event.y = x.xbutton.y;
        event.modifiers = Modifiers(x.xbutton.state);
        event.time = x.xbutton.time;
        if (x.xbutton.button == Button4 || x.xbutton.button == Button5) {
          if (x.type == ButtonRelease) continue;
          event.kind = NativeEvent::Kind::kWheel;
          event.wheelSteps = x.xbutton.button == Button4 ? -1 : 1;
        } else {
          event.kind = x.type == ButtonPress ? NativeEvent::Kind::kButtonDown : NativeEvent::Kind::kButtonUp;
          event.button = static_cast<int32>(x.xbutton.button);
        }
        break;
      case MotionNotify:
        event.kind = NativeEvent::Kind::kMotion;
        event.x = x.xmotion.x;
        event.y = x.xmotion.y;
        event.modifiers = Modifiers(x.xmotion.state);
        event.time = x.xmotion.time;
        break;
      case KeyPress:
      case KeyRelease: {
        event.kind = x.type == KeyPress ? NativeEvent::Kind::kKeyDown : NativeEvent::Kind::kKeyUp;
        char buffer[16];
        KeySym sym = 0;
        XLookupString(&x.xkey, buffer, sizeof buffer, &sym, nullptr);
        event.keySym = static_cast<uint32>(sym);
        if (!(x.xkey.state & (ControlMask | Mod1Mask))) event.text = KeyText(sym);
        event.modifiers = Modifiers(x.xkey.state);
        event.x = x.xkey.x;
        event.y = x.xkey.y;
        event.time = x.xkey.time;
        break;
      }
      case ClientMessage:
        if (deleteAtom_ == 0 || x.xclient.format != 32 || static_cast<uint64>(x.xclient.data.l[0]) != deleteAtom_) {
          continue;
        }
        event.kind = NativeEvent::Kind::kClose;
        break;
      case FocusIn:
      case FocusOut:
        event.kind = x.type == FocusIn ? NativeEvent::Kind::kFocusIn : NativeEvent::Kind::kFocusOut;
        break;
      case EnterNotify:
      case LeaveNotify:
        event.kind = x.type == EnterNotify ? NativeEvent::Kind::kEnter : NativeEvent::Kind::kLeave;
        event.x = x.xcrossing.x;
        event.y = x.xcrossing.y;
        break;
      default:
        continue;
    }
    if (!withInput && event.kind != NativeEvent::Kind::kResize) {
      ++dropped;
      continue;
    }
    events.push_back(std::move(event));
  }
  if (dropped > 0) Journal::Write("native", "busy: " + std::to_string(dropped) + " input events dropped");
  for (const Damage& d : damage) {
    NativeEvent event;
    event.kind = NativeEvent::Kind::kExpose;
    event.window = d.window;
    event.x = d.x0;
    event.y = d.y0;
    event.width = d.x1 - d.x0;
    event.height = d.y1 - d.y0;
    events.push_back(event);
  }
  int delivered = 0;
  for (const NativeEvent& event : events) {
    if (event.kind == NativeEvent::Kind::kKeyDown && keyFilter_ && sinks_.count(event.window)) {
      // A copy: the filter may replace itself.
      const KeyFilter filter = keyFilter_;
      if (filter(event)) {
        ++delivered;
        continue;
      }
    }
    // Looked up per event: an earlier event's sink may have closed this window.
    auto sink = sinks_.find(event.window);
    if (sink == sinks_.end()) continue;
    sink->second->OnNativeEvent(event);
    ++delivered;
  }
  XFlush(display);
  return delivered;
}

bool NativeWindows::Capture(uint64 window, std::vector<uint32>& pixels, int32& width, int32& height) {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  if (window == 0) window = DefaultRootWindow(display);
  PMRect rect;
  if (!ClientRect(window, rect)) return false;
  ErrorTrap trap(display);
  width = static_cast<int32>(rect.Right());
  height = static_cast<int32>(rect.Bottom());
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = static_cast<uint32>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return trap.Finish();
}

void* NativeWindows::GetInterfaceFont(NativeFont font) {
  if (!display_) return nullptr;
  const int index = static_cast<int>(font);
  if (!fonts_[index]) {
    static const char* const kPatterns[] = {"DejaVu Sans:pixelsize=13", "DejaVu Sans:bold:pixelsize=13",
                                            "DejaVu Sans:pixelsize=11"};
    Display* display = AsDisplay(display_);
    fonts_[index] = XftFontOpenName(display, DefaultScreen(display), kPatterns[index]);
    if (!fonts_[index]) Journal::Write("native", std::string("no font for \"") + kPatterns[index] + "\"");
  }
  return fonts_[index];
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

bool NativeFocus(uint64 window) {
  NativeWindows* windows = Running();
  if (!windows || !windows->IsOpen()) return false;
  windows->Focus(window);
  return true;
}

int NativeDispatchWhileBusy() {
  NativeWindows* windows = Running();
  return windows ? windows->DispatchWhileBusy() : 0;
}

}  // namespace hs
