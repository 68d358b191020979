// The layout view's snapping setting.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/tracking/ISnapTo.h"

namespace hs {

namespace {

// Keeps the view's snapping switch, which starts on. Readers poll IsSnapping; SetSnapping does
// nothing when the state is already as asked, so the journal shows real changes alone.
class SnapTo final : public CPMUnknown<ISnapTo> {
public:
  explicit SnapTo(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetSnapping(bool16 on) override {
    if (static_cast<bool>(on) == on_) return;
    // Stored as a bool, so that any nonzero value counts as on.
    on_ = on;
    Journal::Write("snap", on_ ? "snapping on" : "snapping off");
  }
  bool16 IsSnapping() const override { return on_ ? kTrue : kFalse; }

private:
  bool on_ = true;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SnapTo, kSnapToImpl);

}  // namespace hs
