#pragma once
// One event of the host's native windows, without the window system's headers.

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

// Modifier bits of NativeEvent::modifiers.
constexpr uint32 kNativeShift = 1u << 0;
constexpr uint32 kNativeControl = 1u << 2;
constexpr uint32 kNativeAlt = 1u << 3;

// What happened to a native window, in window pixels. Expose carries the damaged rectangle (already
// merged with the other exposures of the window queued at that moment); Resize the new size; Close
// the window manager's close request (or the host's own, without a window manager). Buttons: 1 left,
// 2 middle, 3 right; the wheel is kWheel with wheelSteps (negative: up).
struct NativeEvent {
  enum class Kind {
    kExpose,
    kResize,
    kButtonDown,
    kButtonUp,
    kMotion,
    kWheel,
    kKeyDown,
    kKeyUp,
    kClose,
    kFocusIn,
    kFocusOut,
    kEnter,
    kLeave,
  };
  Kind kind = Kind::kExpose;
  uint64 window = 0;
  int32 x = 0;
  int32 y = 0;
  int32 width = 0;
  int32 height = 0;
  int32 button = 0;
  int32 wheelSteps = 0;
  uint32 modifiers = 0;
  // The key's X keysym (e.g. 0xff0d Return, 0xff1b Escape) and the text it types, UTF-8.
  uint32 keySym = 0;
  std::string text;
  // The server's time stamp, in milliseconds.
  uint64 time = 0;
};

// Receives the events of the native windows it listens to (NativeWindows::Listen). Called on the
// main thread from NativeWindows::DispatchEvents; a sink may open or close windows while it runs.
class NativeEventSink {
public:
  virtual ~NativeEventSink() = default;
  virtual void OnNativeEvent(const NativeEvent& event) = 0;
};

}  // namespace hs
