/*
 * Finds who takes a drag and ends it once it is released. Screen points lead through SiteAt to a
 * registered window, whose callbacks get window pixels; pasteboard points lead through
 * TargetsUnder and FindAcceptor to a page item and a helper. TrackAt and TargetAt leave the drag
 * in place, while DropAtScreen and DropInView give it up whatever the outcome. A hovered window of
 * 0 means none.
 */
#include "host/dragdrop/DropTargets.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/dragdrop/IDragDropTargetFlavorHelper.h"
#include "host/geometry/PMMatrix.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/native/NativeWindows.h"
#include "host/journal/PlugInCall.h"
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
  // Walking backwards puts the later items first. For a group with members A and B, in that order
  // and all under the point, the targets are B, A, group.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (db->GetClass(*item) == kPageBoss) continue;
    // A group whose bounds miss the point is skipped together with its members.
    if (!layout::Contains(layout::BoundsInSpread(db, *item), point)) continue;
    if (db->GetClass(*item) == kGroupItemBoss) CollectTargets(db, layout::ChildrenOf(db, *item), point, targets);
    targets.push_back(*item);
  }
}

// The targets under the pasteboard point of the view's current spread, topmost first.
std::vector<UID> TargetsUnder(ILayoutControlData* view, const PMPoint& pasteboardPoint, IDataBase*& db) {
  const UIDRef spread = view->GetSpreadRef();
  db = spread.GetDataBase();
  std::vector<UID> targets;
  if (!db || !db->IsValidUID(spread.GetUID())) return targets;
  // The matrix leads from spread to pasteboard, so its inverse brings the point into the
  // coordinates the item bounds use.
  const PMPoint point = layout::SpreadToPasteboard(db, spread.GetUID()).Inverse().Transform(pasteboardPoint);
  CollectTargets(db, layout::TopLevelItems(db, spread.GetUID()), point, targets);
  return targets;
}

// The first helper (and the target) that accepts the drag, in the order of the targets and then
// of the helpers; the callback gets each answer.
template <typename Answer>
bool FindAcceptor(IDataBase* db, const std::vector<UID>& targets, IDragDropController* drag, UID& target,
                  InterfacePtr<IDragDropTargetFlavorHelper>& acceptor, Answer&& answer) {
  const std::vector<IPMUnknown*> helpers = ServiceRegistry::Running()->FindProviders(kDragDropTargetHelperService);
  // Targets form the outer loop, so a helper that accepts the topmost item wins over an earlier
  // helper that would accept only an item below it.
  for (UID candidate : targets) {
    InterfacePtr<IPMUnknown> item(UIDRef(db, candidate), IID_IBOSS);
    for (IPMUnknown* provider : helpers) {
      InterfacePtr<IDragDropTargetFlavorHelper> helper(provider, IID_IDRAGDROPTARGETFLAVORHELPER);
      if (!helper) continue;
      DragTargetResponse response;
      CallPlugIn("IDragDropTargetFlavorHelper::AcceptsDrag", [&] { response = helper->AcceptsDrag(item, drag); });
      answer(candidate, response);
      if (!response.accepts) continue;
      target = candidate;
      // The accepting helper is handed out so that the drop goes to the same object that gave the
      // answer.
      acceptor = std::move(helper);
      return true;
    }
  }
  return false;
}


}  // namespace

DropTargets::DropTargets() = default;
DropTargets::~DropTargets() = default;

void DropTargets::SetDrag(IDragDropController* controller) {
  // reset takes over a reference, so one is added for it. Doing so before the old one is released
  // keeps the controller alive if it is set again.
  if (controller) controller->AddRef();
  drag_.reset(controller);
}

void DropTargets::Clear() {
  drag_.reset();
  hovered_ = 0;
}

void DropTargets::AddSite(uint64 window, Site site) {
  // 0 stands for no window in SiteAt and in the hover state, so it can't be a key. Adding a known
  // window replaces its callbacks.
  if (window != 0) sites_[window] = std::move(site);
}

void DropTargets::RemoveSite(uint64 window) {
  sites_.erase(window);
  // The hover is forgotten without a call, since the site's callbacks are already gone.
  if (hovered_ == window) hovered_ = 0;
}

uint64 DropTargets::SiteAt(int32 screenX, int32 screenY, PMPoint& windowPoint) {
  if (sites_.empty()) return 0;
  NativeWindows& natives = HostUI::Running()->GetNativeWindows();
  // The pointer may be over a child of a registered window, so the search climbs through the
  // parents until it meets a site.
  for (uint64 window = natives.WindowAt(screenX, screenY); window != 0; window = natives.Parent(window)) {
    if (sites_.find(window) == sites_.end()) continue;
    int32 left = 0, top = 0;
    if (!natives.ScreenPosition(window, left, top)) return 0;
    // With the window at screen (200, 100), the pointer at (250, 130) gives window point (50, 30).
    windowPoint = PMPoint{PMReal(screenX - left), PMReal(screenY - top)};
    return window;
  }
  return 0;
}

void DropTargets::TrackAt(int32 screenX, int32 screenY) {
  PMPoint point;
  // Without a drag the site is 0, so the block below still tells a window hovered earlier that the
  // pointer has left.
  const uint64 site = drag_ ? SiteAt(screenX, screenY, point) : 0;
  if (hovered_ != 0 && hovered_ != site) {
    const auto left = sites_.find(hovered_);
    Journal::Write("drag", "off window " + std::to_string(hovered_) + " at screen (" + std::to_string(screenX) + ", " +
                               std::to_string(screenY) + ")");
    // Cleared before the callback runs, so code it calls back into finds no hovered window.
    hovered_ = 0;
    if (left != sites_.end() && left->second.hover) left->second.hover(std::nullopt);
  }
  if (site == 0) return;
  // Only entering a window is journaled; its hover callback runs on every move.
  if (hovered_ != site) Journal::Write("drag", "over window " + std::to_string(site) + " " + PointText(point));
  hovered_ = site;
  const Site& entered = sites_[site];
  if (entered.hover) entered.hover(point);
}

bool DropTargets::DropAtScreen(int32 screenX, int32 screenY) {
  // The hovered window is told first that the drag left, even when no drag is held, so it can end
  // its feedback before the drop runs.
  if (hovered_ != 0) {
    const auto left = sites_.find(hovered_);
    hovered_ = 0;
    if (left != sites_.end() && left->second.hover) left->second.hover(std::nullopt);
  }
  const std::string at = "screen (" + std::to_string(screenX) + ", " + std::to_string(screenY) + ")";
  if (!drag_) {
    Journal::Write("drop", "at " + at + ": no drag");
    return false;
  }
  PMPoint point;
  const uint64 site = SiteAt(screenX, screenY, point);
  if (site == 0) {
    drag_.reset();
    Journal::Write("drop", "at " + at + ": no drop site there");
    return false;
  }
  Journal::Write("drop", "at " + at + ": window " + std::to_string(site) + " " + PointText(point));
  // The site's drop ends the drag (DropInView); one that takes nothing leaves it to end here.
  const std::function<bool(const PMPoint&)> drop = sites_[site].drop;
  const bool dropped = drop && drop(point);
  drag_.reset();
  return dropped;
}

UID DropTargets::TargetAt(ILayoutControlData* view, const PMPoint& pasteboardPoint) {
  if (!drag_ || !view || view->GetDocument().IsNull()) return kInvalidUID;
  IDataBase* db = nullptr;
  const std::vector<UID> targets = TargetsUnder(view, pasteboardPoint, db);
  UID target = kInvalidUID;
  InterfacePtr<IDragDropTargetFlavorHelper> helper;
  // Answers are not journaled here, unlike in DropInView; asking leaves the drag as it was.
  FindAcceptor(db, targets, drag_.get(), target, helper, [](UID, const DragTargetResponse&) {});
  return target;
}

bool DropTargets::DropAt(const PMPoint& pasteboardPoint) {
  HostUI* ui = HostUI::Running();
  return ui && ui->GetDropTargets().Drop(pasteboardPoint);
}

bool DropTargets::Drop(const PMPoint& pasteboardPoint) {
  InterfacePtr<ILayoutControlData> view(HostUI::Running()->GetViews().QueryFrontView());
  // Only a held drag without a view ends here. With no drag, DropInView journals that instead.
  if (drag_ && !view) {
    drag_.reset();
    Journal::Write("drop", "at " + PointText(pasteboardPoint) + ": no front view");
    return false;
  }
  return DropInView(view.get(), pasteboardPoint);
}

bool DropTargets::DropInView(ILayoutControlData* view, const PMPoint& pasteboardPoint) {
  // Taking the drag out of the member first makes every return below end it, and a nested call
  // finds none. The local pointer keeps the controller alive through PerformDrop.
  InterfacePtr<IDragDropController> drag(std::move(drag_));
  hovered_ = 0;
  const std::string at = PointText(pasteboardPoint);
  if (!drag || !view || view->GetDocument().IsNull()) {
    Journal::Write("drop", "at " + at + ": " + (drag ? "no view" : "no drag"));
    return false;
  }
  IDataBase* db = nullptr;
  const std::vector<UID> targets = TargetsUnder(view, pasteboardPoint, db);
  UID target = kInvalidUID;
  InterfacePtr<IDragDropTargetFlavorHelper> helper;
  const bool accepted = FindAcceptor(db, targets, drag.get(), target, helper, [](UID candidate, const DragTargetResponse& response) {
    Journal::Write("drop", ToHex(candidate) + (response.accepts ? " accepts " + ToHex(response.flavor) : " won't accept"));
  });
  if (!accepted) {
    Journal::Write("drop", "at " + at + ": no target accepts");
    return false;
  }
  // The item is queried again because FindAcceptor passes back only its UID.
  InterfacePtr<IPMUnknown> item(UIDRef(db, target), IID_IBOSS);
  // Starts as a failure, so the drop counts as taken only when the helper itself reports success.
  ErrorCode result = kFailure;
  CallPlugIn("IDragDropTargetFlavorHelper::PerformDrop", [&] { result = helper->PerformDrop(item, drag, kDropAction); });
  Journal::Write("drop", "drop on " + ToHex(target) + ": " + std::to_string(result));
  return result == kSuccess;
}

}  // namespace hs
