/*
 * Catches X errors, which arrive long after the request that caused them: a trap installs its own
 * handler, and Finish syncs with the server before it restores the previous one.
 */
#include "host/native/XErrorTrap.h"

#include "host/journal/Journal.h"

#include <string>

namespace hs {

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  // One code serves all traps, so opening a second trap before Finish loses the first one's error.
  gError = 0;
  previous_ = XSetErrorHandler(&XErrorTrap::Handle);
}

bool XErrorTrap::Finish() {
  if (done_) return gError == 0;
  XSync(display_, False);
  XSetErrorHandler(previous_);
  done_ = true;
  if (gError != 0) Journal::Write("native", "X error " + std::to_string(gError));
  return gError == 0;
}

int XErrorTrap::Handle(Display*, XErrorEvent* event) {
  gError = event->error_code;
  return 0;
}

}  // namespace hs
