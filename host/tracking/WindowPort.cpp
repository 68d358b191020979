// The layout view's window port.

#include "host/drawing/RecordingPort.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/tracking/FeedbackPicture.h"
#include "host/tracking/IWindowPort.h"

namespace hs {

namespace {

// Records content and feedback calls in two separate ports, and has the feedback port also render
// into a picture. BeginFeedback notes the area of the old picture and empties it, the drawing
// fills it again, and EndFeedback tells the observer what area changed. Pairs may nest; the
// outermost one alone has an effect.
class WindowPort final : public CPMUnknown<IWindowPort> {
public:
  explicit WindowPort(IPMUnknown* boss) : CPMUnknown(boss) { feedback_.SetRenderer(&picture_); }

  IGraphicsPort* GetPort(bool16 marking) override { return &Recorder(marking); }
  PMRect GetBounds() const override { return bounds_; }
  void SetBounds(const PMRect& windowBounds) override { bounds_ = windowBounds; }

  const std::vector<std::string>& GetCalls(bool16 marking) const override {
    return (marking ? content_ : feedback_).Calls();
  }
  void ClearCalls() override {
    content_ = RecordingPort();
    feedback_ = RecordingPort();
    // The fresh port has no renderer, so the picture is attached again. Assigning in place keeps
    // pointers from GetPort valid, and the picture itself is not cleared.
    feedback_.SetRenderer(&picture_);
  }

  const FeedbackPicture& GetFeedback() const override { return picture_.GetPicture(); }
  void BeginFeedback() override {
    if (depth_++ > 0) return;
    shownBefore_ = picture_.GetPicture().Bounds();
    picture_.Clear();
  }
  void EndFeedback() override {
    // An end without a begin is ignored, which keeps the depth from going below zero.
    if (depth_ == 0 || --depth_ > 0) return;
    const PMRect now = picture_.GetPicture().Bounds();
    PMRect changed = shownBefore_;
    // Old and new areas are joined so that both get repainted: (0, 0, 10, 10) before and (20, 0,
    // 30, 10) now give (0, 0, 30, 10). An empty side is left out of the union.
    if (now.Width() > 0 || now.Height() > 0) changed = changed.Width() > 0 || changed.Height() > 0 ? changed.Union(now) : now;
    // If nothing was shown before or after, the observer is not called.
    if (observer_ && (changed.Width() > 0 || changed.Height() > 0)) {
      // A copy: the observer may replace itself.
      const auto observer = observer_;
      observer(changed);
    }
  }
  void SetFeedbackObserver(std::function<void(const PMRect&)> observer) override { observer_ = std::move(observer); }

private:
  RecordingPort& Recorder(bool16 marking) { return marking ? content_ : feedback_; }

  RecordingPort content_;
  RecordingPort feedback_;
  FeedbackRecorder picture_;
  PMRect shownBefore_;
  int32 depth_ = 0;
  std::function<void(const PMRect&)> observer_;
  PMRect bounds_{0, 0, 1000, 800};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(WindowPort, kWindowPortImpl);

}  // namespace hs
