/*
 * Drives one gesture at a time from window points: a press picks and creates a tracker, moves feed
 * it, and a release or an abort lets it go. The static gesture calls forward to the Gestures
 * object of the running HostUI and do nothing, or return false, when there is none. tracker_ tells
 * whether a gesture is running: it is set only after BeginTracking accepts the press, and without
 * it moves, releases and aborts are ignored. Tracker hooks and registrations are called through
 * CallPlugIn.
 */
#include "host/tools/Gestures.h"

#include "host/base/HostConstants.h"
#include "host/journal/Journal.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"
#include "host/tools/ToolState.h"
#include "host/tracking/ISnapTo.h"
#include "host/tracking/IWindowPort.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"
#include "host/views/RectText.h"

namespace hs {

namespace {

Gestures* RunningGestures() {
  HostUI* ui = HostUI::Running();
  return ui ? &ui->GetGestures() : nullptr;
}

}  // namespace

Gestures::Gestures() = default;
Gestures::~Gestures() = default;

void Gestures::RegisterTracker(ClassID widgetClass, ClassID toolClass, ClassID trackerClass) {
  // The table holds one tracker for a widget and tool pair; a later registration of the same pair
  // replaces the earlier one.
  trackers_[{widgetClass.Get(), toolClass.Get()}] = trackerClass;
}

bool Gestures::Press(const PMPoint& windowPoint, uint32 modifiers) {
  Gestures* gestures = RunningGestures();
  return gestures && gestures->DoPress(windowPoint, modifiers);
}
void Gestures::Move(const PMPoint& windowPoint, uint32 modifiers) {
  if (Gestures* gestures = RunningGestures()) gestures->DoMove(windowPoint, modifiers);
}
void Gestures::Release(const PMPoint& windowPoint) {
  if (Gestures* gestures = RunningGestures()) gestures->DoRelease(windowPoint);
}
void Gestures::Abort() {
  if (Gestures* gestures = RunningGestures()) gestures->DoAbort();
}
PMPoint Gestures::WindowPointOf(const PMPoint& pasteboardPoint) {
  HostUI* ui = HostUI::Running();
  InterfacePtr<ILayoutControlData> view(ui ? ui->GetViews().QueryFrontView() : nullptr);
  return view ? view->ViewToWindow(view->PasteboardToView(pasteboardPoint)) : pasteboardPoint;
}
void Gestures::SetAlternateCursor(bool on) {
  if (Gestures* gestures = RunningGestures()) gestures->alternateCursor_ = on;
}
bool Gestures::IsAlternateCursor() {
  Gestures* gestures = RunningGestures();
  return gestures && gestures->alternateCursor_;
}

bool Gestures::ToPasteboard(const PMPoint& windowPoint, PMPoint& pasteboard) const {
  // HostUI::Running() is not null here, because the callers are reached only through
  // RunningGestures, which checks it. Without a front view the output point is left as it was.
  InterfacePtr<ILayoutControlData> view(HostUI::Running()->GetViews().QueryFrontView());
  if (!view) return false;
  pasteboard = view->ViewToPasteboard(view->WindowToView(windowPoint));
  return true;
}

bool Gestures::DoPress(const PMPoint& windowPoint, uint32 modifiers) {
  // Registration waits for the first press and is not repeated until Clear. The flag is set before
  // the loop so that a press made from inside a registration does not start it again. The loop
  // must come before the lookup below, which reads the table it fills.
  if (!registered_) {
    registered_ = true;
    for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(kTrackerRegisterService)) {
      InterfacePtr<ITrackerRegister> registration(provider, IID_ITRACKERREGISTER);
      if (registration) CallPlugIn("ITrackerRegister::Register", [&] { registration->Register(this); });
    }
  }
  // Dropped first, so that a press that fails further down leaves no gesture running.
  tracker_.reset();
  PMPoint point;
  const std::optional<ClassID> tool = ToolState::Running()->GetActive(kDefaultToolType);
  const auto found = tool ? trackers_.find({kLayoutWidgetClass.Get(), tool->Get()}) : trackers_.end();
  if (found == trackers_.end() || !ToPasteboard(windowPoint, point)) {
    Journal::Write("tracker", "press " + PointText(windowPoint) + ": no tracker");
    return false;
  }
  InterfacePtr<ITracker> tracker(CreateObject2<ITracker>(found->second));
  if (!tracker) return false;
  InterfacePtr<ILayoutControlData> view(HostUI::Running()->GetViews().QueryFrontView());
  InterfacePtr<ISnapTo> snap(view, IID_ISNAPTO);
  bool16 handled = kFalse;
  CallPlugIn("ITracker::BeginTracking", [&] {
    tracker->SetupTracker(view.get(), snap.get());
    tracker->SetModifiers(modifiers);
    handled = tracker->BeginTracking(point);
  });
  Journal::Write("tracker", "begin " + ToHex(found->second) + " " + PointText(point) + (handled ? "" : ": not handled"));
  if (!handled) return false;
  // The tracker is kept only once it has taken the press. The window point and modifiers are
  // stored with it as the base that the first move is compared with.
  tracker_ = tracker;
  last_ = windowPoint;
  modifiers_ = modifiers;
  return true;
}

void Gestures::DoMove(const PMPoint& windowPoint, uint32 modifiers) {
  if (!tracker_) return;
  // Compared in window points, so a scroll of the view under a resting pointer does not count as a
  // move.
  const bool moved = windowPoint.x != last_.x || windowPoint.y != last_.y;
  // This return also covers points outside the window: repeating the same point there does not
  // scroll again.
  if (!moved && modifiers == modifiers_) return;
  InterfacePtr<ILayoutControlData> view(HostUI::Running()->GetViews().QueryFrontView());
  InterfacePtr<IWindowPort> window(view, IID_IWINDOWPORT);
  if (const PMRect area = window ? window->GetBounds() : PMRect();
      window && (windowPoint.x < area.left || windowPoint.x > area.right || windowPoint.y < area.top ||
                 windowPoint.y > area.bottom)) {
    // Scrolling comes before the conversion, so the point sent to ContinueTracking is worked out
    // with the new scroll offset. Converted first, it would lag behind by the scrolled distance.
    // Points exactly on the edge count as inside.
    CallPlugIn("ITracker::AutoScroll", [&] { tracker_->AutoScroll(windowPoint); });
  }
  PMPoint point;
  if (!ToPasteboard(windowPoint, point)) return;
  last_ = windowPoint;
  modifiers_ = modifiers;
  Journal::Write("tracker", "continue " + PointText(point) + (moved ? " moved" : " modifiers only"));
  CallPlugIn("ITracker::ContinueTracking", [&] {
    tracker_->SetModifiers(modifiers);
    tracker_->ContinueTracking(point, moved ? kTrue : kFalse);
  });
}

void Gestures::DoRelease(const PMPoint& windowPoint) {
  PMPoint point;
  // Moved out of the member before anything can return, so the gesture is over even when there is
  // no front view to convert the point; EndTracking is not sent in that case.
  InterfacePtr<ITracker> tracker(std::move(tracker_));
  if (!tracker || !ToPasteboard(windowPoint, point)) return;
  Journal::Write("tracker", "end " + PointText(point));
  CallPlugIn("ITracker::EndTracking", [&] { tracker->EndTracking(point); });
}

void Gestures::DoAbort() {
  // An abort needs no point, so unlike a release it reaches the tracker even without a front view.
  InterfacePtr<ITracker> tracker(std::move(tracker_));
  if (!tracker) return;
  Journal::Write("tracker", "abort");
  CallPlugIn("ITracker::AbortTracking", [&] { tracker->AbortTracking(); });
}

void Gestures::Clear() {
  tracker_.reset();
  trackers_.clear();
  // Makes the next press ask the providers again, since the table is now empty. last_ and
  // modifiers_ can stay, because they are read only while a tracker is held and an accepted press
  // sets both.
  registered_ = false;
  alternateCursor_ = false;
}

}  // namespace hs
