#pragma once
// The window port of a layout view.

#include "host/base/PMRect.h"
#include "host/objects/IPMUnknown.h"
#include "host/tracking/TrackingIDs.h"

#include <string>
#include <vector>

namespace hs {

class IGraphicsPort;

// On the layout view boss. The port draws in window coordinates and records every call: the
// calls of marking contexts (the view's content) apart from those of non-marking ones (feedback).
// Both are journaled as port calls ("port"). The view's area in its window is (0, 0, 1000, 800)
// until a test sets it.
class IWindowPort : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IWINDOWPORT;

  virtual IGraphicsPort* GetPort(bool16 marking) = 0;
  virtual PMRect GetBounds() const = 0;
  virtual void SetBounds(const PMRect& windowBounds) = 0;

  // Test API: the recorded calls ("<slot> <name> <arguments>", window coordinates).
  virtual const std::vector<std::string>& GetCalls(bool16 marking) const = 0;
  virtual void ClearCalls() = 0;
};

}  // namespace hs
