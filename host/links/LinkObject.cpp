// The import options of placed content and stories (0x8C1F, persistent).
//
// Stored form: the two options (bool each).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILinkObject.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class LinkObject final : public CPMUnknown<ILinkObject> {
public:
  explicit LinkObject(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 GetImportOption1() const override { return option1_; }
  bool16 GetImportOption2() const override { return option2_; }
  void SetImportOptions(bool16 option1, bool16 option2) override {
    PreDirty();
    option1_ = option1;
    option2_ = option2;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferBool(option1_);
    stream->XferBool(option2_);
  }

private:
  bool16 option1_ = kTrue;
  bool16 option2_ = kTrue;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(LinkObject, kLinkObjectImpl);

}  // namespace hs
