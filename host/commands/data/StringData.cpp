// The host's generic string value, bindable under any IID.

#include "host/commands/data/IStringData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class StringData final : public CPMUnknown<IStringData> {
public:
  explicit StringData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const PMString& value) override { value_ = value; }
  const PMString& Get() const override { return value_; }

private:
  PMString value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(StringData, kStringDataImpl);

}  // namespace hs
