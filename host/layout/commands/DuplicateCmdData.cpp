// The offset and target layer of the duplicate command.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/IDuplicateCmdData.h"

namespace hs {

namespace {

class DuplicateCmdData final : public CPMUnknown<IDuplicateCmdData> {
public:
  explicit DuplicateCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Sets all three values together; there are no separate setters, so a caller changing one must
  // pass the other two again.
  void Set(const PMPoint& offset, const UIDRef& targetSpreadLayer, bool16 flag) override {
    offset_ = offset;
    target_ = targetSpreadLayer;
    // Kept as given, not reduced to kTrue or kFalse.
    flag_ = flag;
  }
  PMPoint GetOffset() const override { return offset_; }
  UIDRef GetTargetSpreadLayer() const override { return target_; }
  bool16 GetFlag() const override { return flag_; }

private:
  PMPoint offset_;
  UIDRef target_;
  // Until Set is called the flag reads kFalse and the offset and target are default values.
  bool16 flag_ = kFalse;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DuplicateCmdData, kDuplicateCmdDataImpl);

}  // namespace hs
