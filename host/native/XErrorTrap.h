#pragma once
// Catches the X errors of one of the host's calls on its own connection. Internal to native/: it
// brings in Xlib's headers, so only files compiled outside the unity build include it.

#include <X11/Xlib.h>

namespace hs {

// Installs its own X error handler, syncs on leaving (or at Finish) and puts the previous handler
// back; an error that came is journaled ("native": "X error E"). Not re-entrant, as the host's
// calls are not. Not copyable. Main thread only.
class XErrorTrap {
public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap() { Finish(); }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Syncs and restores the previous handler; true when no error came.
  bool Finish();

private:
  static int Handle(Display*, XErrorEvent* event);
  static inline int gError = 0;

  Display* display_;
  XErrorHandler previous_ = nullptr;
  bool done_ = false;
};

// The connection NativeWindows keeps untyped (its header stays free of Xlib's), as Xlib's display.
inline Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace hs
