#pragma once
// The window port of a layout view.

#include "host/base/PMRect.h"
#include "host/objects/IPMUnknown.h"
#include "host/tracking/TrackingIDs.h"

#include <functional>
#include <string>
#include <vector>

namespace hs {

class IGraphicsPort;
struct FeedbackPicture;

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

  // The feedback the non-marking port drew since the last BeginFeedback (window coordinates), for
  // the window to show over the view. A sprite begins before it draws (what it showed before
  // goes) and ends after; at the end the observer hears of the window area that changed (the
  // feedback before and after), so that it is shown at once.
  virtual const FeedbackPicture& GetFeedback() const = 0;
  virtual void BeginFeedback() = 0;
  virtual void EndFeedback() = 0;
  // An empty function removes it.
  virtual void SetFeedbackObserver(std::function<void(const PMRect& windowArea)> observer) = 0;
};

}  // namespace hs
