#pragma once
// The host's question whether a drag begins.

#include "host/base/HostTypes.h"
#include "host/base/PMPoint.h"

namespace hs {

// What the host hands a drag source when the mouse goes down and moves on its view.
struct DragStart {
  // In the palette's window and in the view's own coordinates.
  PMPoint windowPoint;
  PMPoint viewPoint;
  uint32 modifiers = 0;
};

}  // namespace hs
