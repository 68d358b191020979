#pragma once
// The layout view's snapping of tracked points.

#include "host/objects/IPMUnknown.h"
#include "host/tracking/TrackingIDs.h"

namespace hs {

// On the layout view boss; given to each tracker at its setup. Snapping is on until a tracker
// turns it off (journaled "snap": "snapping off" / "snapping on" on a change).
class ISnapTo : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISNAPTO;

  virtual void SetSnapping(bool16 on) = 0;
  virtual bool16 IsSnapping() const = 0;
};

}  // namespace hs
