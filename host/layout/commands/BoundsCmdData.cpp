// The bounds of the set-bounds command.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/IBoundsCmdData.h"

namespace hs {

namespace {

class BoundsCmdData final : public CPMUnknown<IBoundsCmdData> {
public:
  explicit BoundsCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  const PMRect& GetBounds() const override { return bounds_; }
  void SetBounds(const PMRect& bounds) override { bounds_ = bounds; }

private:
  PMRect bounds_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BoundsCmdData, kBoundsCmdDataImpl);

}  // namespace hs
