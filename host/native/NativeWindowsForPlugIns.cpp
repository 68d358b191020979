// The plug-ins' questions about native windows, asked of the running host's NativeWindows.

#include "host/native/NativeWindows.h"

#include "host/views/HostUI.h"

namespace hs {

namespace {

// Null while no host UI runs; each function below then answers 0 or false, so a plug-in need not
// check first.
NativeWindows* Running() {
  HostUI* ui = HostUI::Running();
  return ui ? &ui->GetNativeWindows() : nullptr;
}

}  // namespace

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
  // Focus returns nothing, so true means only that the request was passed on after IsOpen() held;
  // NativeWindows::Focus still drops it for a window that is not viewable.
  if (!windows || !windows->IsOpen()) return false;
  windows->Focus(window);
  return true;
}

int NativeDispatchWhileBusy(bool holdInput) {
  NativeWindows* windows = Running();
  return windows ? windows->DispatchWhileBusy(holdInput) : 0;
}

}  // namespace hs
