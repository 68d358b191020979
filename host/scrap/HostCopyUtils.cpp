// The host's internal copies (0x16102).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/scrap/detail/ScrapCopy.h"

namespace hs {

namespace {

class HostCopyUtils final : public CPMUnknown<IHostCopyUtils> {
public:
  explicit HostCopyUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // A null database answers kFalse without asking HostHold.
  bool16 IsHostHold(const IDataBase* db) const override { return db && scrap::HostHold::IsHeld(db) ? kTrue : kFalse; }

  // Null databases and a UID that is not valid in the source are turned away before anything is
  // copied.
  UID CopyObjectIntoDatabase(IDataBase* source, UID object, IDataBase* target) override {
    if (!source || !target || !source->IsValidUID(object)) return kInvalidUID;
    // Copies a list of one with no parent; front() relies on CopyItems returning an entry for it.
    return scrap::CopyItems(source, {object}, target, kInvalidUID).front();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HostCopyUtils, kHostCopyUtilsImpl);

}  // namespace hs
