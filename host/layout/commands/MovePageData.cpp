// The target spread of the move-page command (0x505).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/IMovePageData.h"

namespace hs {

namespace {

// Keeps the target spread between the caller's Set and the move-page command's Do, which reads it
// through GetSpread. The three int32 values are accepted and dropped, so they change nothing.
class MovePageData final : public CPMUnknown<IMovePageData> {
public:
  explicit MovePageData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(const UIDRef& spread, int32, int32, int32) override { spread_ = spread; }
  UIDRef GetSpread() const override { return spread_; }

private:
  UIDRef spread_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(MovePageData, kMovePageDataImpl);

}  // namespace hs
