#pragma once
// The host's native windows: X11 windows of its own connection.

#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"
#include "host/native/NativeEvent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hs {

class NativeEventSink;

enum class NativeFont;

// What a top-level window is to the window manager: the application's main window, a dialog
// (transient for its owner), a palette (a utility window) or a pop-up (a menu: not managed, no
// frame, placed where the host puts it).
enum class NativeWindowRole { kMain, kDialog, kPalette, kPopup };

// The connection opens at the first window (the main window of an interactive host, or the first
// palette), and only on an interactive host with DISPLAY set; otherwise there are no native windows
// and every question answers "no window" (0 or false). Windows the host listens to (Listen) get
// their input and exposure events through DispatchEvents, which the main loop runs when the
// connection's descriptor is readable; the palettes' windows select no input (only
// the window manager's close request comes for them). Each call checks its result with XSync under a
// scoped error trap (Xlib's error handler is process-wide and the toolkit installs its own): an
// X error, such as a window destroyed behind the host's back, answers "no window" and is
// journaled ("native": "X error ...") instead of ending the process. X errors outside the host's
// calls (on the toolkit's connection) are journaled too rather than ending the process, as a
// toolkit loaded as a plug-in installs no handler: zelhost installs the host's handler for its
// whole run (InstallErrorHandler), before plug-ins load, and an open connection keeps it installed
// too. Main thread only. The member functions are spread by concern over NativeWindows.cpp and
// NativeWindows{Management,Queries,Events}.cpp.
class NativeWindows {
public:
  NativeWindows() = default;
  ~NativeWindows();
  NativeWindows(const NativeWindows&) = delete;
  NativeWindows& operator=(const NativeWindows&) = delete;

  // The host's process-wide X error handler, counted: the first install puts it in place, the last
  // remove puts back the handler found then (unless someone replaced the host's meanwhile). Needs
  // no connection. Errors outside the host's calls are journaled ("native": "X error E on request
  // R outside the host's calls"; on another thread: standard error).
  static void InstallErrorHandler();
  static void RemoveErrorHandler();
  // The host's handler is the one in force.
  static bool ErrorHandlerInstalled();

  // Opens the connection when allowed; true when there is one.
  bool Available();
  bool IsOpen() const { return display_ != nullptr; }

  // A top-level window of the role, not yet mapped, selecting every input and exposure event; the
  // window manager's close button sends kClose instead of destroying it. The owner (0 for none)
  // makes a dialog transient for it. 0 without a connection.
  uint64 CreateTopLevel(NativeWindowRole role, int32 x, int32 y, int32 width, int32 height, const std::string& title,
                        uint64 owner = 0);
  // A child window of the parent at (x, y), mapped, selecting every input and exposure event.
  uint64 CreateChild(uint64 parent, int32 x, int32 y, int32 width, int32 height);
  void SetTitle(uint64 window, const std::string& title);
  void Map(uint64 window);
  void Unmap(uint64 window);
  void Raise(uint64 window);
  void MoveResize(uint64 window, int32 x, int32 y, int32 width, int32 height);
  // The window's position on the screen (top-left of its client area); false without a window.
  bool ScreenPosition(uint64 window, int32& x, int32& y);
  bool ScreenSize(int32& width, int32& height);
  bool IsMapped(uint64 window);
  // The deepest mapped window, of any client, that shows the screen point (the pointer's window if
  // the pointer were there); 0 for the bare screen or without a display.
  uint64 WindowAt(int32 screenX, int32 screenY);
  // Gives the window the keyboard focus.
  void Focus(uint64 window);
  // Sends every pointer and key event to the window until Ungrab (an open menu); false when refused.
  bool Grab(uint64 window);
  void Ungrab();

  // The sink gets the window's events until Unlisten or Destroy; one sink per window.
  void Listen(uint64 window, NativeEventSink* sink);
  void Unlisten(uint64 window);
  // Sees every key press before the sink of its window; an event it answers true for is not
  // delivered (the application's menu shortcuts). An empty function removes it.
  using KeyFilter = std::function<bool(const NativeEvent&)>;
  void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }
  // The connection's descriptor (-1 without one): readable when events wait.
  int ConnectionDescriptor() const;
  // Events Xlib has already read from the connection (while waiting for a reply), or input held
  // while busy: the descriptor does not show them, the next DispatchEvents delivers them.
  bool HasQueuedEvents() const;
  // Delivers every queued event to its window's sink, exposures merged per window; events of
  // windows nobody listens to are dropped. Input held while busy comes first, in the order it was
  // given. Returns the number delivered. Re-entrant calls (a sink running a modal loop) deliver
  // the events queued after the outer call's.
  int DispatchEvents();
  // The same while the main thread is kept by work the user waits on (a plug-in's server call):
  // exposures and resizes are delivered, so the windows keep being drawn, and the input the user
  // gave them meanwhile is dropped ("native": "busy: N input events dropped"), as the work blocks
  // input: nothing the user did then is acted on later. With holdInput (the work shows no busy
  // state yet: the user has seen no sign of it) the input is held instead ("busy: N input events
  // held") and the next DispatchEvents delivers it.
  int DispatchWhileBusy(bool holdInput = false);
  // Flushes the requests made so far to the server without waiting.
  void Flush();
  // Asks for the rectangle of the window to be drawn again: an exposure of it comes through
  // DispatchEvents (merged with the window's other exposures), nothing is cleared meanwhile.
  void Invalidate(uint64 window, int32 x, int32 y, int32 width, int32 height);
  // The window's pixels as 0xRRGGBB rows (width × height); false without the window.
  bool Capture(uint64 window, std::vector<uint32>& pixels, int32& width, int32& height);

  // A mapped top-level window of the size, at (x, y) on the screen, holding two child windows of
  // the same size, stacked first and second; 0 when there is no connection. The window itself
  // selects no input, but the window manager's close button sends kClose to its sink (Listen)
  // instead of ending the connection.
  uint64 CreatePalette(int32 width, int32 height, const char* title, int32 x = 0, int32 y = 0);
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
  // The interface font (an XftFont*), opened at first use and closed with the connection; null
  // without a connection.
  void* GetInterfaceFont(NativeFont font);

  // The X display (a Display*), for tests; null without a connection.
  void* GetDisplay() const { return display_; }

private:
  int Dispatch(bool withInput, bool holdInput);

  void* display_ = nullptr;
  std::map<uint64, NativeEventSink*> sinks_;
  KeyFilter keyFilter_;
  uint64 deleteAtom_ = 0;
  void* fonts_[3] = {nullptr, nullptr, nullptr};
  bool handlerInstalled_ = false;
  bool tried_ = false;
  // Input read while busy before the busy state showed, in the order given.
  std::vector<NativeEvent> heldInput_;
};

// For plug-ins: the same questions asked of the running host's native windows; "no window" when
// no host runs or it has no display.
uint64 NativeFirstChild(uint64 window);
uint64 NativeNextSibling(uint64 window);
uint64 NativeParent(uint64 window);
bool NativeClientRect(uint64 window, PMRect& rect);
// For plug-ins: gives the mapped window (any client's on the host's display) the keyboard focus,
// as the host gives its own windows; false without a host or a display.
bool NativeFocus(uint64 window);
// For plug-ins, on the main thread, while they keep it for work the user waits on:
// DispatchWhileBusy on the running host's windows; 0 without a host or a display.
int NativeDispatchWhileBusy(bool holdInput = false);

}  // namespace hs
