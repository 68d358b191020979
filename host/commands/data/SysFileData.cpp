// The host's generic file value, bindable under any IID.

#include "host/commands/data/ISysFileData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class SysFileData final : public CPMUnknown<ISysFileData> {
public:
  explicit SysFileData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const IDFile& value) override { value_ = value; }
  const IDFile& GetSysFile() const override { return value_; }

private:
  IDFile value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SysFileData, kSysFileDataImpl);

}  // namespace hs
