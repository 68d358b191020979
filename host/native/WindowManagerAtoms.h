#pragma once
// The window manager's atoms, made to exist on the X server before a toolkit looks them up.

namespace hs {

class NativeWindows;

// A widget toolkit loaded as a plug-in looks the window manager's protocol atoms up once, as it
// starts, and only if they already exist on the server ("WM_PROTOCOLS", "WM_DELETE_WINDOW",
// "WM_STATE", "_NET_WM_STATE", ...). On a server where no window manager ever ran (Xvfb, a kiosk
// display) none exists yet: the toolkit then sets and reads its windows' properties with the atom
// None, the server answers BadAtom and the first dialog fails. An interactive host calls this
// before it loads plug-ins: it opens its connection (when it has a display) and creates the atoms,
// as any window manager would. Returns false without a display. Main thread only.
bool EnsureWindowManagerAtoms(NativeWindows& windows);

}  // namespace hs
