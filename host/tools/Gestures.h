#pragma once
// Scripted press-drag-release gestures on the front layout view.

#include "host/base/PMPoint.h"
#include "host/objects/InterfacePtr.h"
#include "host/tools/ITracker.h"

#include <map>
#include <tuple>

namespace hs {

// The tracker of a gesture is the one registered for the layout widget and the active tool of
// the default tool type; it is set up with the front view and the view's snapping at the press.
// A move to a window point outside the view's window-port area first asks the tracker to
// auto-scroll. Window points are then converted to pasteboard points through the front view's
// origin, scroll offset and zoom. Journaled ("tracker"): each call with its pasteboard point.
class Gestures final : public ITrackerRegistry {
public:
  Gestures();
  ~Gestures() override;
  Gestures(const Gestures&) = delete;
  Gestures& operator=(const Gestures&) = delete;

  void RegisterTracker(ClassID widgetClass, ClassID toolClass, ClassID trackerClass) override;

  // Test API on the running host. Press: false when no tracker takes it.
  static bool Press(const PMPoint& windowPoint, uint32 modifiers = 0);
  // A move to the point (the same point with other modifiers: a modifier change alone).
  static void Move(const PMPoint& windowPoint, uint32 modifiers = 0);
  static void Release(const PMPoint& windowPoint);
  static void Abort();
  // The window point of a pasteboard point in the front view (the point itself without a view).
  static PMPoint WindowPointOf(const PMPoint& pasteboardPoint);
  // Whether the host shows the alternate cursors (off in a fresh session).
  static void SetAlternateCursor(bool on);
  static bool IsAlternateCursor();

  void Clear();

private:
  bool DoPress(const PMPoint& windowPoint, uint32 modifiers);
  void DoMove(const PMPoint& windowPoint, uint32 modifiers);
  void DoRelease(const PMPoint& windowPoint);
  void DoAbort();
  bool ToPasteboard(const PMPoint& windowPoint, PMPoint& pasteboard) const;

  bool registered_ = false;
  std::map<std::tuple<uint32, uint32>, ClassID> trackers_;
  InterfacePtr<ITracker> tracker_;
  PMPoint last_;
  uint32 modifiers_ = 0;
  bool alternateCursor_ = false;
};

}  // namespace hs
