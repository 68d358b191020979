// The bounds of the set-bounds command.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/IBoundsCmdData.h"

namespace hs {

namespace {

class BoundsCmdData final : public CPMUnknown<IBoundsCmdData> {
public:
  explicit BoundsCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Returns a reference into this object, so a later SetBounds changes what the caller sees; copy
  // the rectangle to keep it.
  const PMRect& GetBounds() const override { return bounds_; }
  void SetBounds(const PMRect& bounds) override { bounds_ = bounds; }
  bool16 IsInner() const override { return inner_ ? kTrue : kFalse; }
  // Any value other than kFalse counts as true, and IsInner gives back exactly kTrue or kFalse.
  void SetInner(bool16 inner) override { inner_ = inner != kFalse; }

private:
  PMRect bounds_;
  bool inner_ = false;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BoundsCmdData, kBoundsCmdDataImpl);

}  // namespace hs
