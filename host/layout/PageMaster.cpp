// The master spread a page follows (persistent, on pages).
//
// Stored form: the master spread's UID.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IPageMaster.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class PageMaster final : public CPMUnknown<IPageMaster> {
public:
  explicit PageMaster(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetMasterSpreadUID() const override { return master_; }
  void SetMasterSpreadUID(UID master) override {
    if (master == master_) return;
    PreDirty();
    master_ = master;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(master_); }

private:
  UID master_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PageMaster, kPageMasterImpl);

}  // namespace hs
