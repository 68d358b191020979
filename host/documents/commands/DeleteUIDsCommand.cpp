// The generic delete-UIDs command (0x1021): deletes the objects of its item list.

#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class DeleteUIDsCommand final : public Command {
public:
  explicit DeleteUIDsCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || !items->GetDataBase()) return;
    for (UID uid : items->GetUIDs()) items->GetDataBase()->DeleteUID(uid);
  }

  PMString* CreateName() override { return new PMString("Delete UIDs"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DeleteUIDsCommand, kDeleteUIDsCmdImpl);

}  // namespace hs
