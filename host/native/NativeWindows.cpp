// NativeWindows: the connection (opened at first use, closed with the object), the process-wide X
// error handler, the event sinks and the interface fonts. Making and placing windows, questions
// about them and the events are in NativeWindows{Management,Queries,Events}.cpp.

#include "host/native/NativeWindows.h"

#include "host/journal/Journal.h"
#include "host/native/XErrorTrap.h"
#include "host/events/EventLoop.h"
#include "host/base/MainThread.h"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string>

namespace hs {

namespace {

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
  // Xft keeps closed fonts in a cache that it empties when the connection closes, after the render
  // extension's library has forgotten the connection; freeing their glyphs then makes that library
  // take the closing connection up again, and it keeps it (with its extension codes, freed with the
  // connection) past the close. A later connection at the same address would send requests with
  // those codes: an error, a reply out of step, or a wait for a reply that never comes. So the
  // cache is emptied here, while the connection is whole: closed fonts are freed at once.
  if (std::any_of(std::begin(fonts_), std::end(fonts_), [](void* font) { return font != nullptr; })) {
    FcPattern* noCache = FcPatternCreate();
    if (noCache && FcPatternAddInteger(noCache, XFT_MAX_UNREF_FONTS, 0)) {
      XftDefaultSet(AsDisplay(display_), noCache);
    } else if (noCache) {
      FcPatternDestroy(noCache);
    }
  }
  for (void*& font : fonts_) {
    if (font) XftFontClose(AsDisplay(display_), static_cast<XftFont*>(font));
    font = nullptr;
  }
  XCloseDisplay(AsDisplay(display_));
  if (handlerInstalled_) RemoveErrorHandler();
}

bool NativeWindows::Available() {
  if (display_ || tried_) return display_ != nullptr;
  EventLoop* loop = EventLoop::Running();
  const char* name = std::getenv("DISPLAY");
  if (!loop || !loop->IsInteractive() || !name || !*name) return false;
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
  return display_ && (!heldInput_.empty() || XEventsQueued(AsDisplay(display_), QueuedAlready) > 0);
}

void NativeWindows::Flush() {
  if (display_) XFlush(AsDisplay(display_));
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

}  // namespace hs
