/*
 * Answers what lies under a window pixel: the front-most item, a handle of a selected item, or a
 * text index in a frame. Item and text questions turn the pixel into spread coordinates, while the
 * handle question goes the other way and brings each handle's centre to window pixels. Nothing is
 * cached, so an answer reflects the view's spread, zoom and scroll at the time of the call.
 */
#include "host/views/LayoutViewHitTester.h"

#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/selection/ActiveSelections.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewWindow.h"
#include "host/views/TextPlaces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace hs {

namespace {

// How far from a selection handle's centre (pixels) a press takes the handle.
constexpr PMReal kHandleReach = 4;

}  // namespace

UID LayoutViewHitTester::ItemAt(const PMPoint& window) const {
  ILayoutControlData* view = viewWindow_.GetView();
  if (!view || view->GetDocument().IsNull()) return kInvalidUID;
  IDataBase* db = viewWindow_.GetDocument().GetDataBase();
  const PMPoint point = viewWindow_.WindowToSpread(window);
  // A few pixels of slack around thin frames.
  const PMReal slack = 2 / view->GetZoom();
  std::vector<UID> items = layout::TopLevelItems(db, view->GetSpread());
  // The list is taken as running from back to front, so walking from its end meets the top-most
  // item first. The slack is 2 screen pixels at any scale: at zoom 4 it is 0.5 spread units.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const ClassID boss = db->GetClass(*it);
    if (boss == kPageBoss || boss == kGuideItemBoss) continue;
    // Along the item's own axes: a rotated frame is hit inside its outline, not its bounding box.
    if (const std::optional<ItemOutline> outline = ItemOutline::Of(db, *it)) {
      if (outline->Contains(point, slack)) return *it;
      // A miss of the outline is final; falling through to the bounding box would hit the empty
      // corners of a rotated frame.
      continue;
    }
    PMRect bounds = layout::BoundsInSpread(db, *it);
    bounds = PMRect{bounds.left - slack, bounds.top - slack, bounds.right + slack, bounds.bottom + slack};
    if (layout::Contains(bounds, point)) return *it;
  }
  return kInvalidUID;
}

bool LayoutViewHitTester::HandleAt(const PMPoint& window, UID& item, Handle& handle) const {
  ILayoutControlData* view = viewWindow_.GetView();
  if (!view || view->GetDocument().IsNull()) return false;
  IDataBase* db = viewWindow_.GetDocument().GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kLayout) return false;
  for (auto it = state.items.rbegin(); it != state.items.rend(); ++it) {
    // A selected item may be gone or stand on another spread, and then has no handle to press
    // here.
    if (!db->IsValidUID(*it) || layout::SpreadOf(db, *it) != view->GetSpread()) continue;
    const std::optional<ItemOutline> outline = ItemOutline::Of(db, *it);
    if (!outline) continue;
    for (int32 h = 0; h < kHandleCount; ++h) {
      const PMPoint at = viewWindow_.SpreadToWindow(outline->HandleAt(static_cast<Handle>(h)));
      // Compared in window pixels, so the reach does not shrink with the zoom: 4 pixels off on
      // both axes still hits, 5 on one axis misses.
      if (std::abs(at.x - window.x) <= kHandleReach && std::abs(at.y - window.y) <= kHandleReach) {
        item = *it;
        handle = static_cast<Handle>(h);
        return true;
      }
    }
  }
  return false;
}

// story is written before the text model is looked up, so the outputs count only when the result
// is true.
bool LayoutViewHitTester::TextIndexAt(UID item, const PMPoint& window, UID& story, int32& index) const {
  IDataBase* db = viewWindow_.GetDocument().GetDataBase();
  const UID textFrame = TextFrameIn(db, item);
  InterfacePtr<ITextFrameColumn> column(UIDRef(db, textFrame), IID_ITEXTFRAMECOLUMN);
  if (!column) return false;
  story = column->GetStoryUID();
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return false;
  InterfacePtr<IGeometry> geometry(UIDRef(db, textFrame), IID_IGEOMETRY);
  // A text frame without geometry of its own is measured in its parent's inner coordinates.
  const UID holder = geometry ? textFrame : layout::ParentOf(db, textFrame);
  const PMPoint inner = layout::InnerToSpread(db, holder).Inverse().Transform(viewWindow_.WindowToSpread(window));
  // The place whose caret stands nearest to the point, as composition placed the glyphs; a frame
  // that shows none of the story puts the caret at its end.
  const std::optional<int32> found = TextPlaces(db, story).IndexAt(textFrame, inner);
  // With a length of 10 the index stays within 0 to 9; with a length of 0 the fallback of -1 is
  // raised to 0.
  index = std::clamp(found.value_or(model->TotalLength() - 1), 0, std::max(0, model->TotalLength() - 1));
  return true;
}

// Searches depth first, the item itself before its children, so the first text frame in child
// order wins when a group holds several.
UID LayoutViewHitTester::TextFrameIn(IDataBase* db, UID item) {
  if (InterfacePtr<ITextFrameColumn>(UIDRef(db, item), IID_ITEXTFRAMECOLUMN)) return item;
  for (UID child : layout::ChildrenOf(db, item)) {
    const UID found = TextFrameIn(db, child);
    if (found != kInvalidUID) return found;
  }
  return kInvalidUID;
}

}  // namespace hs
