#include "host/progress/RangeProgressBar.h"

#include "host/base/MainThread.h"

namespace hs {

RangeProgressBar::RangeProgressBar(const PMString& label, int32 from, int32 to, bool16, bool16 allowCancel, void*,
                                   int32, void*)
    : BaseProgressBar("range", label.GetDisplayString().GetUTF8String(), from, to, allowCancel != kFalse) {
  MainThread::Check("RangeProgressBar");
  Record("open \"" + label.GetDisplayString().GetUTF8String() + "\" " + std::to_string(from) + ".." +
         std::to_string(to));
}

void RangeProgressBar::SetTaskText(const PMString& text, bool16) {
  MainThread::Check("RangeProgressBar::SetTaskText");
  Record("text \"" + text.GetDisplayString().GetUTF8String() + "\"");
  // The task text takes the label's place (callers give it as the label's update).
  SetTitle(text.GetDisplayString().GetUTF8String());
  Refresh();
}

}  // namespace hs
