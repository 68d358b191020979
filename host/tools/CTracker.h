#pragma once
// The base of trackers.

#include "host/events/KeyEvent.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/tools/ITracker.h"
#include "host/views/ILayoutControlData.h"

namespace hs {

// Keeps the view of the gesture and the modifier state; handles every press and does nothing
// with it. Points are pasteboard points; the window conversions use the view's zoom.
class CTracker : public CPMUnknown<ITracker> {
public:
  explicit CTracker(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetupTracker(ILayoutControlData* view, ISnapTo*) override {
    view_ = InterfacePtr<ILayoutControlData>(view, IID_ILAYOUTCONTROLDATA);
  }
  void SetModifiers(uint32 modifiers) override { modifiers_ = modifiers; }
  bool16 BeginTracking(const PMPoint&) override { return kTrue; }
  void ContinueTracking(const PMPoint&, bool16) override {}
  void EndTracking(const PMPoint&) override {}
  void AbortTracking() override {}
  // Scrolls the view by the distance the window point lies outside the view's area (journaled
  // "tracker": "auto-scroll by (dx, dy)" in pasteboard units); nothing for a point inside.
  void AutoScroll(const PMPoint& windowPoint) override;

protected:
  ILayoutControlData* GetView() const { return view_.get(); }
  PMPoint PasteboardToWindow(const PMPoint& point) const;
  PMPoint WindowToPasteboard(const PMPoint& point) const;
  bool IsShiftDown() const { return (modifiers_ & kShiftModifier) != 0; }
  bool IsOptionDown() const { return (modifiers_ & kOptionModifier) != 0; }
  bool IsSpaceDown() const { return (modifiers_ & kSpaceModifier) != 0; }
  // The host shows the alternate forms of the cursors (the cursor ID + kAlternateCursorOffset).
  bool IsAlternateCursor() const;
  // The host's cursor of the ID (recorded: "tracker": "cursor <id>").
  void SetCursor(int32 cursorID);
  // Tells the host how the tracking goes (recorded: "tracker": "tracking began|moved|ended").
  enum class TrackingNotice { kBegan, kMoved, kEnded };
  void NotifyHost(TrackingNotice notice);

private:
  InterfacePtr<ILayoutControlData> view_;
  uint32 modifiers_ = 0;
};

inline constexpr int32 kAlternateCursorOffset = 5000;

}  // namespace hs
