// The layout view's window port.

#include "host/drawing/RecordingPort.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/tracking/IWindowPort.h"

namespace hs {

namespace {

class WindowPort final : public CPMUnknown<IWindowPort> {
public:
  explicit WindowPort(IPMUnknown* boss) : CPMUnknown(boss) {}

  IGraphicsPort* GetPort(bool16 marking) override { return &Recorder(marking); }
  PMRect GetBounds() const override { return bounds_; }
  void SetBounds(const PMRect& windowBounds) override { bounds_ = windowBounds; }

  const std::vector<std::string>& GetCalls(bool16 marking) const override {
    return (marking ? content_ : feedback_).Calls();
  }
  void ClearCalls() override {
    content_ = RecordingPort();
    feedback_ = RecordingPort();
  }

private:
  RecordingPort& Recorder(bool16 marking) { return marking ? content_ : feedback_; }

  RecordingPort content_;
  RecordingPort feedback_;
  PMRect bounds_{0, 0, 1000, 800};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(WindowPort, kWindowPortImpl);

}  // namespace hs
