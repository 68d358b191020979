// The target document of the duplicate-pages command (0x1005).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/IDuplicatePagesData.h"

namespace hs {

namespace {

// Holds the target document that the duplicate-pages command reads when it runs, so Set has to
// come first. The int32 option is accepted but not kept, and no getter returns it.
class DuplicatePagesData final : public CPMUnknown<IDuplicatePagesData> {
public:
  explicit DuplicatePagesData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(const UIDRef& targetDocument, int32) override { target_ = targetDocument; }
  UIDRef GetTargetDocument() const override { return target_; }

private:
  UIDRef target_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DuplicatePagesData, kDuplicatePagesDataImpl);

}  // namespace hs
