/*
 * Gives trackers their scrolling, point conversion and journal notices. AutoScroll turns the
 * distance outside the window bounds into a scroll of the view given to SetupTracker; the
 * conversions go through that same view and return the point unchanged while there is none. Cursor
 * and tracking notices are only written to the journal.
 */
#include "host/tools/CTracker.h"

#include "host/journal/Journal.h"
#include "host/tools/Gestures.h"
#include "host/tracking/IWindowPort.h"
#include "host/views/RectText.h"

#include <string>

namespace hs {

namespace {

PMReal Overshoot(PMReal value, PMReal low, PMReal high) {
  if (value < low) return value - low;
  if (value > high) return value - high;
  return 0;
}

}  // namespace

void CTracker::AutoScroll(const PMPoint& windowPoint) {
  InterfacePtr<IWindowPort> window(view_.get(), IID_IWINDOWPORT);
  if (!window) return;
  const PMRect bounds = window->GetBounds();
  const PMReal zoom = view_->GetZoom();
  // The window distance divided by the zoom gives the scroll step: with a right edge of 800 and
  // zoom 2, x = 850 overshoots by 50 and scrolls by 25. Left of or above the bounds the step is
  // negative.
  const PMPoint by{Overshoot(windowPoint.x, bounds.left, bounds.right) / zoom,
                   Overshoot(windowPoint.y, bounds.top, bounds.bottom) / zoom};
  if (by.x == 0 && by.y == 0) return;
  const PMPoint scroll = view_->GetScrollOffset();
  view_->SetScrollOffset({scroll.x + by.x, scroll.y + by.y});
  Journal::Write("tracker", "auto-scroll by (" + NumberText(by.x) + ", " + NumberText(by.y) + ")");
}

PMPoint CTracker::PasteboardToWindow(const PMPoint& point) const {
  return view_ ? view_->ViewToWindow(view_->PasteboardToView(point)) : point;
}

PMPoint CTracker::WindowToPasteboard(const PMPoint& point) const {
  return view_ ? view_->ViewToPasteboard(view_->WindowToView(point)) : point;
}

bool CTracker::IsAlternateCursor() const { return Gestures::IsAlternateCursor(); }

void CTracker::NotifyHost(TrackingNotice notice) {
  const char* what = notice == TrackingNotice::kBegan ? "began" : notice == TrackingNotice::kMoved ? "moved" : "ended";
  Journal::Write("tracker", std::string("tracking ") + what);
}

void CTracker::SetCursor(int32 cursorID) { Journal::Write("tracker", "cursor " + std::to_string(cursorID)); }

}  // namespace hs
