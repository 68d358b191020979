#pragma once
// A tracker: what a tool does during one press-drag-release on a layout view.

#include "host/base/PMPoint.h"
#include "host/objects/IPMUnknown.h"
#include "host/tools/TrackerIDs.h"

namespace hs {

class ILayoutControlData;
class ISnapTo;

// Points are pasteboard points. The host makes a tracker of the class the current tool's
// registration names at each press and releases it after the release or the abort.
class ITracker : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRACKER;

  // At each press, before the calls below: the view tracked in and its snapping setting.
  virtual void SetupTracker(ILayoutControlData* view, ISnapTo* snap) = 0;
  // The modifier keys (kShiftModifier, kOptionModifier, kSpaceModifier) before each call below.
  virtual void SetModifiers(uint32 modifiers) = 0;
  // The press; false when the tracker does not handle it (nothing more is sent).
  virtual bool16 BeginTracking(const PMPoint& point) = 0;
  // A move, or a change of the modifiers alone (mouseMoved false).
  virtual void ContinueTracking(const PMPoint& point, bool16 mouseMoved) = 0;
  virtual void EndTracking(const PMPoint& point) = 0;
  // The gesture was cancelled: no end hook follows.
  virtual void AbortTracking() = 0;
  // The pointer left the view's area in its window (window point), before ContinueTracking.
  virtual void AutoScroll(const PMPoint& windowPoint) = 0;
};

// The host's table of trackers, given to each registration.
class ITrackerRegistry {
public:
  virtual ~ITrackerRegistry() = default;
  virtual void RegisterTracker(ClassID widgetClass, ClassID toolClass, ClassID trackerClass) = 0;
};

class ITrackerRegister : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRACKERREGISTER;

  virtual void Register(ITrackerRegistry* registry) = 0;
};

// The space bar, held during a gesture.
inline constexpr uint32 kSpaceModifier = 0x8;

}  // namespace hs
