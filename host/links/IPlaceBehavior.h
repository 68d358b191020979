#pragma once
// Placing a loaded item into a parent.

#include "host/base/PMPoint.h"
#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On placed content and on spread layers (0x2C1E).
class IPlaceBehavior : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPLACEBEHAVIOR;

  // Called on the loaded item: places it into the parent whose behaviour is given (a spread
  // layer), in a new frame spanning the first two points (parent coordinates). Fewer than two
  // points, or a parent that is not a spread layer, place nothing. Runs a command; on success the
  // list holds the new frame and the place gun is empty. 0 on success.
  virtual ErrorCode ProcessPlace(IPlaceBehavior* parent, const std::vector<PMPoint>& points, UIDList* placed) = 0;
};

}  // namespace hs
