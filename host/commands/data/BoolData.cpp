// The host's generic boolean value, bindable under any IID.

#include "host/commands/data/IBoolData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class BoolData final : public CPMUnknown<IBoolData> {
public:
  explicit BoolData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(bool16 value) override { value_ = value; }
  bool16 Get() const override { return value_; }

private:
  bool16 value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BoolData, kBoolDataImpl);

}  // namespace hs
