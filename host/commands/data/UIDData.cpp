// The host's generic UID reference value, bindable under any IID.

#include "host/commands/data/IUIDData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class UIDData final : public CPMUnknown<IUIDData> {
public:
  explicit UIDData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const UIDRef& value) override { value_ = value; }
  const UIDRef& GetRef() const override { return value_; }

private:
  UIDRef value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(UIDData, kUIDDataImpl);

}  // namespace hs
