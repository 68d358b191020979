#include "host/dragdrop/DropTargets.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/dragdrop/IDragDropTargetFlavorHelper.h"
#include "host/geometry/PMMatrix.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/runtime/Host.h"
#include "host/runtime/PlugInCall.h"
#include "host/services/ServiceRegistry.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"
#include "host/views/RectText.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// The page items of the spread whose bounds hold the spread point, topmost first (a group's
// members before the group).
void CollectTargets(IDataBase* db, const std::vector<UID>& items, const PMPoint& point, std::vector<UID>& targets) {
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (db->GetClass(*item) == kPageBoss) continue;
    if (!layout::Contains(layout::BoundsInSpread(db, *item), point)) continue;
    if (db->GetClass(*item) == kGroupItemBoss) CollectTargets(db, layout::ChildrenOf(db, *item), point, targets);
    targets.push_back(*item);
  }
}

}  // namespace

DropTargets::DropTargets() = default;
DropTargets::~DropTargets() = default;

void DropTargets::SetDrag(IDragDropController* controller) {
  if (controller) controller->AddRef();
  drag_.reset(controller);
}

void DropTargets::Clear() { drag_.reset(); }

bool DropTargets::DropAt(const PMPoint& pasteboardPoint) {
  Host* host = Host::Get();
  return host && host->GetUI().GetDropTargets().Drop(pasteboardPoint);
}

bool DropTargets::Drop(const PMPoint& pasteboardPoint) {
  InterfacePtr<IDragDropController> drag(std::move(drag_));
  const std::string at = "(" + NumberText(pasteboardPoint.x) + ", " + NumberText(pasteboardPoint.y) + ")";
  InterfacePtr<ILayoutControlData> view(Host::Get()->GetUI().GetViews().QueryFrontView());
  if (!drag || !view) {
    Journal::Write("drop", "at " + at + ": " + (drag ? "no front view" : "no drag"));
    return false;
  }
  const UIDRef spread = view->GetSpreadRef();
  IDataBase* db = spread.GetDataBase();
  const PMPoint point = layout::SpreadToPasteboard(db, spread.GetUID()).Inverse().Transform(pasteboardPoint);
  std::vector<UID> targets;
  CollectTargets(db, layout::TopLevelItems(db, spread.GetUID()), point, targets);
  const std::vector<IPMUnknown*> helpers = Host::Get()->GetServices().FindProviders(kDragDropTargetHelperService);
  for (UID target : targets) {
    InterfacePtr<IPMUnknown> item(UIDRef(db, target), IID_IBOSS);
    for (IPMUnknown* provider : helpers) {
      InterfacePtr<IDragDropTargetFlavorHelper> helper(provider, IID_IDRAGDROPTARGETFLAVORHELPER);
      if (!helper) continue;
      DragTargetResponse response;
      CallPlugIn("IDragDropTargetFlavorHelper::AcceptsDrag", [&] { response = helper->AcceptsDrag(item, drag); });
      Journal::Write("drop", ToHex(target) + (response.accepts ? " accepts " + ToHex(response.flavor) : " won't accept"));
      if (!response.accepts) continue;
      ErrorCode result = kFailure;
      CallPlugIn("IDragDropTargetFlavorHelper::PerformDrop",
                 [&] { result = helper->PerformDrop(item, drag, kDropAction); });
      Journal::Write("drop", "drop on " + ToHex(target) + ": " + std::to_string(result));
      return result == kSuccess;
    }
  }
  Journal::Write("drop", "at " + at + ": no target accepts");
  return false;
}

}  // namespace hs
