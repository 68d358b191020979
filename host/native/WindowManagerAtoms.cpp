/*
 * Interns a fixed list of atom names in one call on the host's connection and journals the
 * outcome. The atom values are dropped, since the names existing on the server is all that is
 * wanted.
 */
#include "host/native/WindowManagerAtoms.h"

#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"

#include <X11/Xlib.h>

namespace hs {

namespace {
// The ICCCM and window-manager-hints atoms clients look up without creating them.
const char* const kAtoms[] = {
    "WM_PROTOCOLS",          "WM_DELETE_WINDOW",      "WM_TAKE_FOCUS",         "WM_CHANGE_STATE",
    "WM_STATE",              "_NET_WM_PING",          "_NET_WM_WINDOW_TYPE",   "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN",
};
}  // namespace

bool EnsureWindowManagerAtoms(NativeWindows& windows) {
  if (!windows.Available()) return false;
  auto* display = static_cast<Display*>(windows.GetDisplay());
  Atom atoms[sizeof kAtoms / sizeof kAtoms[0]] = {};
  // False for only_if_exists is what creates the missing names; True would merely look them up.
  const int made = XInternAtoms(display, const_cast<char**>(kAtoms), static_cast<int>(sizeof kAtoms / sizeof kAtoms[0]),
                                False, atoms);
  XSync(display, False);
  Journal::Write("native", made ? "window-manager atoms ready" : "window-manager atoms cannot be made");
  return made != 0;
}

}  // namespace hs
