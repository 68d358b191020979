#pragma once
// Starting drags on panel views.

#include "host/base/PMPoint.h"
#include "host/base/HostTypes.h"

namespace hs {

// Test API: a drag started at a window point of an open panel asks
// the deepest view under the point that has a drag source (0x7502) whether a drag begins; when it
// does, takes its outline region and lets it add its content through a new controller. Journaled
// ("drag"): the answer, the outline's rectangles, and what the controller is given. False when no
// drag began. A drag whose source added content is held for DropTargets::DropAt.
bool StartDrag(int32 panel, const PMPoint& windowPoint);

}  // namespace hs
