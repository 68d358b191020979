// NativeWindows' events: X events translated into NativeEvents (exposures merged per window) and
// delivered to the windows' sinks, with or without the user's input, and exposures asked for.

#include "host/native/NativeWindows.h"

#include "host/base/Utf16.h"
#include "host/journal/Journal.h"
#include "host/native/NativeEvent.h"
#include "host/native/XErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hs {

namespace {

// Only these three are carried over; Caps Lock, Num Lock and button bits in the X state are left
// out.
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
  // Stays 0, meaning no text, for function keys such as Return (0xff0d). 0xE9 gives é by the first
  // branch, and 0x010020AC gives code point 0x20AC, the euro sign, by the second.
  uint32 code = 0;
  if (sym >= 0x20 && sym <= 0xFF) {
    code = static_cast<uint32>(sym);
  } else if ((sym & 0xFF000000u) == 0x01000000u) {
    code = static_cast<uint32>(sym & 0x00FFFFFFu);
  }
  if (code < 0x20 || code == 0x7F || code > 0x10FFFF) return {};
  return U16ToUtf8(WideToU16(std::wstring(1, static_cast<wchar_t>(code))));
}

}  // namespace

void NativeWindows::Invalidate(uint64 window, int32 x, int32 y, int32 width, int32 height) {
  if (!display_ || window == 0 || width <= 0 || height <= 0) return;
  Display* display = AsDisplay(display_);
  // The window may already be gone on the server; the trap keeps the resulting X error from
  // reaching the process-wide handler.
  XErrorTrap trap(display);
  XEvent expose{};
  expose.xexpose.type = Expose;
  expose.xexpose.display = display;
  expose.xexpose.window = window;
  expose.xexpose.x = x;
  expose.xexpose.y = y;
  expose.xexpose.width = width;
  expose.xexpose.height = height;
  // The exposure goes through the server and comes back in the queue like a real one, so Dispatch
  // merges it with the others and the sink never runs inside this call.
  XSendEvent(display, window, False, ExposureMask, &expose);
  trap.Finish();
}

int NativeWindows::DispatchEvents() { return Dispatch(true, false); }

// Input held by an earlier busy call stays held, whatever holdInput is now, until DispatchEvents
// takes it.
int NativeWindows::DispatchWhileBusy(bool holdInput) { return Dispatch(false, holdInput); }

int NativeWindows::Dispatch(bool withInput, bool holdInput) {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  // The events queued now, translated first: a sink may run a nested loop that reads more. Input
  // held while busy comes before them.
  std::vector<NativeEvent> events;
  // The swap empties heldInput_ before any sink runs, so a nested DispatchEvents cannot deliver
  // the same input again.
  if (withInput) events.swap(heldInput_);
  struct Damage {
    uint64 window;
    int x0, y0, x1, y1;
  };
  std::vector<Damage> damage;
  int dropped = 0;
  int held = 0;
  // The count is taken once: events arriving during the loop wait for the next call, so a steady
  // stream cannot keep it here.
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
        // One bounding box per window: 10x10 exposures at (0, 0) and (20, 5) become a single one
        // at (0, 0) of 30x15, which may include undamaged pixels.
        if (found == damage.end()) {
          damage.push_back({event.window, x0, y0, x1, y1});
        } else {
          found->x0 = std::min(found->x0, x0);
          found->y0 = std::min(found->y0, y0);
          found->x1 = std::max(found->x1, x1);
          found->y1 = std::max(found->y1, y1);
        }
        // Goes on with the next X event, past the busy check below, so exposures are delivered in
        // busy calls as well.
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
          // X reports a wheel step as a press and a release of button 4 or 5; counting only the
          // press gives one step for each.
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
        // Only the keysym is used, with Shift and the locks already applied; the text comes from
        // KeyText, as the buffer would hold Latin-1 rather than UTF-8.
        XLookupString(&x.xkey, buffer, sizeof buffer, &sym, nullptr);
        event.keySym = static_cast<uint32>(sym);
        // With Control or Alt down the key is a shortcut and carries no text, only its keysym and
        // modifiers.
        if (!(x.xkey.state & (ControlMask | Mod1Mask))) event.text = KeyText(sym);
        event.modifiers = Modifiers(x.xkey.state);
        event.x = x.xkey.x;
        event.y = x.xkey.y;
        event.time = x.xkey.time;
        break;
      }
      case ClientMessage:
        // Client messages serve many protocols, so only one carrying the delete atom becomes a
        // close request. While the atom is 0 none can match.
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
    // All but resizes counts as input here, which includes focus changes, pointer crossings and
    // close requests as well as keys and buttons.
    if (!withInput && event.kind != NativeEvent::Kind::kResize) {
      if (holdInput) {
        heldInput_.push_back(std::move(event));
        ++held;
      } else {
        ++dropped;
      }
      continue;
    }
    events.push_back(std::move(event));
  }
  if (dropped > 0) Journal::Write("native", "busy: " + std::to_string(dropped) + " input events dropped");
  if (held > 0) Journal::Write("native", "busy: " + std::to_string(held) + " input events held");
  // Exposures are put after everything else, so a sink learns of a new size before it is asked to
  // draw.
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
  // The list is local, so a sink that runs a nested dispatch does not disturb it.
  for (const NativeEvent& event : events) {
    // Windows without a sink never reach the filter. A key press the filter takes still counts as
    // delivered.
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
  // Sends off what the sinks have drawn or asked for, as the caller may wait for new events next.
  XFlush(display);
  return delivered;
}

}  // namespace hs
