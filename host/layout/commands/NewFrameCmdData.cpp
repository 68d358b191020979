// The parent and bounds of the new-frame command.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/INewFrameCmdData.h"

namespace hs {

namespace {

// Carries the parent and the bounds from the caller to the new-frame command, which reads both
// when it runs. Set replaces the two together, and the getters return copies, so a caller cannot
// alter the stored values through them.
class NewFrameCmdData final : public CPMUnknown<INewFrameCmdData> {
public:
  explicit NewFrameCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(const UIDRef& parent, const PMRect& bounds) override {
    parent_ = parent;
    bounds_ = bounds;
  }
  UIDRef GetParent() const override { return parent_; }
  PMRect GetBounds() const override { return bounds_; }

private:
  UIDRef parent_;
  PMRect bounds_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewFrameCmdData, kNewFrameCmdDataImpl);

}  // namespace hs
