#pragma once
// Starting drags on panel views.

#include "host/base/PMPoint.h"
#include "host/base/HostTypes.h"
#include "host/dragdrop/DragStart.h"

namespace hs {

class IControlView;

// Test API: a drag started at a window point of an open panel asks
// the deepest view under the point that has a drag source (0x7502) whether a drag begins; when it
// does, takes its outline region and lets it add its content through a new controller. Journaled
// ("drag"): the answer, the outline's rectangles, and what the controller is given. False when no
// drag began. A drag whose source added content is held for DropTargets::DropAt.
bool StartDrag(int32 panel, const PMPoint& windowPoint);

// The same on a given view with a drag source (the event's points in its palette's window and in
// the view).
bool StartDragOn(IControlView* view, const DragStart& event);

// A drag the user makes with the pointer on a panel view whose pointer events another party
// receives (a widget toolkit's own native window inside the palette): that party reports the
// gesture. BeginPointerDrag when the pressed pointer has moved far enough (StartDragOn; false when
// no drag began or its source added nothing); TrackPointerDrag as it moves on (screen pixels), so
// the drop site under it shows what would take the drop; EndPointerDrag where the button is
// released: the drop site there (a layout view's window) gets the drop at its window point
// (DropTargets::DropAtScreen). True when the drop was taken. Main thread only.
bool BeginPointerDrag(IControlView* view, const DragStart& event);
void TrackPointerDrag(int32 screenX, int32 screenY);
bool EndPointerDrag(int32 screenX, int32 screenY);

}  // namespace hs
