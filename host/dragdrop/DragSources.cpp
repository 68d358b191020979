/*
 * Finds the drag source for a gesture, asks it whether a drag begins and leaves the filled
 * controller with the drop targets. StartDrag searches a panel for the view, while
 * BeginPointerDrag is given one; both then go through StartDragOn. From there the drop targets
 * hold the drag, and the later pointer calls only pass screen points to them.
 */
#include "host/dragdrop/DragSources.h"

#include "host/dragdrop/DropTargets.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/dragdrop/IDragDropSource.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/journal/PlugInCall.h"
#include "host/views/HostUI.h"
#include "host/views/RectText.h"

namespace hs {

namespace {

// The right and bottom edges are outside, so neighbouring views don't share a border: with frames
// from 0 to 50 and 50 to 90, x = 50 hits only the second.
bool Contains(const PMRect& rect, const PMPoint& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The deepest view under the point (in the parent's coordinates) that has a drag source; the
// point comes back in that view's coordinates.
IControlView* FindSourceView(IControlView* view, PMPoint& point) {
  const PMRect frame = view->GetFrame();
  if (!Contains(frame, point)) return nullptr;
  // Child frames are relative to this view: point (30, 25) in a frame at (10, 20) becomes (20, 5).
  PMPoint local{point.x - frame.left, point.y - frame.top};
  InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
  // The last child is tried first, and each gets its own copy of the point, so a failed search
  // leaves the local point intact for the next one.
  for (int32 i = children ? children->Length() - 1 : -1; i >= 0; --i) {
    PMPoint childPoint = local;
    if (IControlView* found = FindSourceView(children->GetWidget(i), childPoint)) {
      point = childPoint;
      return found;
    }
  }
  InterfacePtr<IDragDropSource> source(view, IID_IDRAGDROPSOURCE);
  if (!source) return nullptr;
  point = local;
  return view;
}

}  // namespace

bool StartDrag(int32 panel, const PMPoint& windowPoint) {
  IControlView* root = HostUI::Running()->GetPalettes().GetRoot(panel);
  PMPoint viewPoint = windowPoint;
  IControlView* view = root ? FindSourceView(root, viewPoint) : nullptr;
  if (!view) {
    Journal::Write("drag", "no drag source at (" + NumberText(windowPoint.x) + ", " + NumberText(windowPoint.y) + ")");
    return false;
  }
  return StartDragOn(view, DragStart{windowPoint, viewPoint, 0});
}

bool StartDragOn(IControlView* view, const DragStart& event) {
  InterfacePtr<IDragDropSource> source(view, IID_IDRAGDROPSOURCE);
  if (!source) {
    Journal::Write("drag", "no drag source on the view");
    return false;
  }
  const PMPoint& viewPoint = event.viewPoint;
  bool16 starts = kFalse;
  CallPlugIn("IDragDropSource::IsDragStart", [&] { starts = source->IsDragStart(event); });
  Journal::Write("drag", "is-drag-start " + ToHex(view->GetWidgetID()) + " (" + NumberText(viewPoint.x) + ", " +
                             NumberText(viewPoint.y) + "): " + (starts ? "yes" : "no"));
  if (!starts) return false;
  SysRgn outline = nullptr;
  CallPlugIn("IDragDropSource::DoMakeDragOutlineRegion", [&] { outline = source->DoMakeDragOutlineRegion(event); });
  std::string rects;
  for (const PMRect& rect : GetRegionRects(outline)) rects += " " + RectText(rect);
  Journal::Write("drag", "outline" + (outline ? rects : std::string(" none")));
  // The source hands the region over, and it must be released here once its rectangles are
  // journaled.
  DeleteRegion(outline);
  InterfacePtr<IDragDropController> controller(CreateObject2<IDragDropController>(kDragDropControllerBoss));
  bool16 added = kFalse;
  if (controller) CallPlugIn("IDragDropSource::AddDragContent", [&] { added = source->AddDragContent(controller); });
  Journal::Write("drag", std::string("content ") + (added ? "added" : "none"));
  // This replaces any earlier drag. When nothing was added, null clears it, yet the result is
  // still true because the source did begin a drag.
  HostUI::Running()->GetDropTargets().SetDrag(added ? controller.get() : nullptr);
  return true;
}

bool BeginPointerDrag(IControlView* view, const DragStart& event) {
  if (!view || !StartDragOn(view, event)) return false;
  // StartDragOn also answers true for a drag without content, so this checks that there is
  // something to drop.
  return HostUI::Running()->GetDropTargets().HasDrag();
}

void TrackPointerDrag(int32 screenX, int32 screenY) { HostUI::Running()->GetDropTargets().TrackAt(screenX, screenY); }

bool EndPointerDrag(int32 screenX, int32 screenY) {
  return HostUI::Running()->GetDropTargets().DropAtScreen(screenX, screenY);
}

}  // namespace hs
