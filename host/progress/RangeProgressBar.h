#pragma once
// The host's progress bar over a range of positions.

#include "host/base/PMString.h"
#include "host/progress/BaseProgressBar.h"

namespace hs {

// Its window shows the label, replaced by the task text once one is set; the bar spans from..to.
class RangeProgressBar final : public BaseProgressBar {
public:
  RangeProgressBar(const PMString& label, int32 from, int32 to, bool16 showBar = kTrue, bool16 allowCancel = kFalse,
                   void* controlData = nullptr, int32 options = 1, void* cancelCallback = nullptr);

  void SetTaskText(const PMString& text, bool16 redraw = kTrue);
};

}  // namespace hs
