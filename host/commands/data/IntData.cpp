// The host's generic integer value, bindable under any IID.

#include "host/commands/data/IIntData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class IntData final : public CPMUnknown<IIntData> {
public:
  explicit IntData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(int32 value) override { value_ = value; }
  int32 Get() const override { return value_; }

private:
  int32 value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(IntData, kIntDataImpl);

}  // namespace hs
