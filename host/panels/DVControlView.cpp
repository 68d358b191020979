/*
 * Journals new frames and climbs the chain of parents to answer interface queries and visibility.
 */
#include "host/panels/DVControlView.h"

#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/views/RectText.h"

namespace hs {

void DVControlView::SetFrame(const PMRect& frame, bool16) {
  frame_ = frame;
  Journal::Write("panel", "frame " + ToHex(widgetId_) + " " + RectText(frame));
}

IPMUnknown* DVControlView::QueryParentFor(PMIID iid) const {
  for (IPMUnknown* parent = parent_; parent;) {
    if (IPMUnknown* answer = parent->QueryInterface(iid)) return answer;
    // A parent that lacks iid leads on through its own view; one without a view ends the climb.
    InterfacePtr<IControlView> parentView(parent, IID_ICONTROLVIEW);
    parent = parentView ? parentView->GetParent() : nullptr;
  }
  return nullptr;
}

bool16 DVControlView::IsVisible(bool16 checkParents) const {
  if (!visible_) return kFalse;
  if (!checkParents || !parent_) return kTrue;
  InterfacePtr<IControlView> parentView(parent_, IID_ICONTROLVIEW);
  // A hidden ancestor hides this view, while a parent that has no view counts as visible.
  return parentView ? parentView->IsVisible(kTrue) : kTrue;
}

HS_REGISTER_IMPLEMENTATION(DVControlView, kDefaultControlViewImpl);

}  // namespace hs
