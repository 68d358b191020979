// The host's generic UID list value, bindable under any IID.

#include "host/commands/data/IUIDListData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class UIDListData final : public CPMUnknown<IUIDListData> {
public:
  explicit UIDListData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const UIDList& value) override { value_ = value; }
  const UIDList* GetRef() const override { return &value_; }

private:
  UIDList value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(UIDListData, kUIDListDataImpl);

}  // namespace hs
