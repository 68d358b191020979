// NativeWindows' windows made, placed, shown and destroyed: palettes, top-level and child windows,
// their titles, mapping, stacking, bounds, the keyboard focus and grabs.

#include "host/native/NativeWindows.h"

#include "host/native/XErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

namespace hs {

namespace {

// CreateTopLevel selects all of these, CreateChild all but StructureNotifyMask. The server sends
// only the event types a client selected, so input left out here does not reach those windows.
constexpr long kInputMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                            EnterWindowMask | LeaveWindowMask;

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

// Makes a window with two mapped children, each covering it from the top left corner, the one
// created last on top. ResizePalette finds the pair again through the window tree.
uint64 NativeWindows::CreatePalette(int32 width, int32 height, const char* title, int32 x, int32 y) {
  if (!Available()) return 0;
  Display* display = AsDisplay(display_);
  // The server rejects a zero size with BadValue, and a negative one would turn into a huge
  // unsigned number: 0 and -5 both become 1.
  const unsigned w = width > 0 ? static_cast<unsigned>(width) : 1;
  const unsigned h = height > 0 ? static_cast<unsigned>(height) : 1;
  XErrorTrap trap(display);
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
  // Xlib hands out a window id before the server has seen the request, so a nonzero id proves
  // nothing; Finish syncs and tells whether a request failed.
  if (!trap.Finish()) return 0;
  return palette;
}

void NativeWindows::ResizePalette(uint64 palette, int32 width, int32 height) {
  if (!display_ || palette == 0) return;
  const unsigned w = width > 0 ? static_cast<unsigned>(width) : 1;
  const unsigned h = height > 0 ? static_cast<unsigned>(height) : 1;
  Display* display = AsDisplay(display_);
  // Both lookups come before the trap: each opens a trap of its own, and a new trap resets the
  // error code they all share.
  const uint64 first = FirstChild(palette);
  const uint64 second = first ? NextSibling(first) : 0;
  XErrorTrap trap(display);
  XResizeWindow(display, palette, w, h);
  // X does not resize children along with their parent, so each gets its own request; a missing
  // child is 0 and is skipped.
  for (uint64 child : {first, second}) {
    if (child) XResizeWindow(display, child, w, h);
  }
}

void NativeWindows::Destroy(uint64 window) {
  if (!display_ || window == 0) return;
  // The sink entry goes first, so the map keeps nothing for an id that no longer names a window.
  // XDestroyWindow takes the subwindows along.
  sinks_.erase(window);
  XErrorTrap trap(AsDisplay(display_));
  XDestroyWindow(AsDisplay(display_), window);
}

// The new window is left unmapped: the caller can register its sink and then call Map, as
// ProgressWindow::Open does, so that the first exposure finds a listener.
uint64 NativeWindows::CreateTopLevel(NativeWindowRole role, int32 x, int32 y, int32 width, int32 height,
                                     const std::string& title, uint64 owner) {
  if (!Available()) return 0;
  Display* display = AsDisplay(display_);
  const int screen = DefaultScreen(display);
  XErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = kInputMask;
  // The window manager neither places nor decorates an override-redirect window, so the close
  // protocol, class and size hints below are set just for the other roles.
  attributes.override_redirect = role == NativeWindowRole::kPopup ? True : False;
  // Lets the server keep the old contents at the top left on a resize; the default bit gravity
  // discards them.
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
  // The popup type is the fallback, so a role added later needs its own branch here.
  const char* typeName = role == NativeWindowRole::kMain      ? "_NET_WM_WINDOW_TYPE_NORMAL"
                         : role == NativeWindowRole::kDialog  ? "_NET_WM_WINDOW_TYPE_DIALOG"
                         : role == NativeWindowRole::kPalette ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                                              : "_NET_WM_WINDOW_TYPE_POPUP_MENU";
  Atom type = Intern(display, typeName);
  XChangeProperty(display, window, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  // Lets the window manager keep the window above its owner; a main window stays independent even
  // when an owner is passed.
  if (owner != 0 && role != NativeWindowRole::kMain) XSetTransientForHint(display, window, owner);
  if (!trap.Finish()) return 0;
  // SetTitle opens its own trap, which would clear this one's error code, so it waits until Finish
  // has answered. A title that cannot be set does not fail the creation.
  SetTitle(window, title);
  return window;
}

uint64 NativeWindows::CreateChild(uint64 parent, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || parent == 0) return 0;
  Display* display = AsDisplay(display_);
  const int screen = DefaultScreen(display);
  XErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  // Without this bit the child's own moves, resizes and mapping are not reported as
  // ConfigureNotify or MapNotify.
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
  XErrorTrap trap(display);
  XStoreName(display, window, title.c_str());
  // XStoreName sets the older WM_NAME; this property carries the same bytes marked as UTF-8.
  // Format 8 makes the length a count of bytes, without the terminating null.
  XChangeProperty(display, window, Intern(display, "_NET_WM_NAME"), Intern(display, "UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

void NativeWindows::Map(uint64 window) {
  if (!display_ || window == 0) return;
  XErrorTrap trap(AsDisplay(display_));
  XMapRaised(AsDisplay(display_), window);
}

void NativeWindows::Unmap(uint64 window) {
  if (!display_ || window == 0) return;
  XErrorTrap trap(AsDisplay(display_));
  XUnmapWindow(AsDisplay(display_), window);
}

void NativeWindows::Raise(uint64 window) {
  if (!display_ || window == 0) return;
  XErrorTrap trap(AsDisplay(display_));
  XRaiseWindow(AsDisplay(display_), window);
}

void NativeWindows::MoveResize(uint64 window, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || window == 0) return;
  XErrorTrap trap(AsDisplay(display_));
  XMoveResizeWindow(AsDisplay(display_), window, x, y, static_cast<unsigned>(std::max(width, 1)),
                    static_cast<unsigned>(std::max(height, 1)));
}

void NativeWindows::Focus(uint64 window) {
  // The server answers BadMatch when a window that is not viewable is given the focus, so IsMapped
  // is asked first. The state can still change between the two requests, which the trap covers.
  if (!display_ || window == 0 || !IsMapped(window)) return;
  XErrorTrap trap(AsDisplay(display_));
  XSetInputFocus(AsDisplay(display_), window, RevertToParent, CurrentTime);
}

bool NativeWindows::Grab(uint64 window) {
  if (!display_ || window == 0) return false;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  // With owner_events False, pointer events go to this window even while the pointer is over
  // another window of the host.
  const int pointer = XGrabPointer(display, window, False,
                                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
  const int keyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  // A refused grab comes back as a status such as AlreadyGrabbed, not as an X error, so both
  // results are checked besides the trap.
  return trap.Finish() && pointer == GrabSuccess && keyboard == GrabSuccess;
}

// Releasing a grab this client does not hold has no effect, so a call without a preceding Grab
// does no harm.
void NativeWindows::Ungrab() {
  if (!display_) return;
  Display* display = AsDisplay(display_);
  XErrorTrap trap(display);
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
}

}  // namespace hs
