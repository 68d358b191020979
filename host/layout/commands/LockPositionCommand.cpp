// The lock command (0x2C21): locks (bool 0x1002 true) or unlocks the position of the items of its
// list and of everything below them.

#include "host/commands/data/IBoolData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/items/IItemLock.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class LockPositionCommand final : public Command {
public:
  explicit LockPositionCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IBoolData> flag(this, IID_IBOOLDATA2);
    if (!items || !items->GetDataBase()) return;
    const bool16 lock = flag ? flag->Get() : kTrue;
    IDataBase* db = items->GetDataBase();
    for (UID item : items->GetUIDs()) {
      Lock(db, item, lock);
      for (UID below : layout::DescendantsOf(db, item)) Lock(db, below, lock);
    }
  }

  PMString* CreateName() override { return new PMString("Lock Position"); }

private:
  static void Lock(IDataBase* db, UID uid, bool16 lock) {
    InterfacePtr<IItemLock> itemLock(UIDRef(db, uid), IID_IITEMLOCK);
    if (itemLock) itemLock->SetLocked(lock);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LockPositionCommand, kLockPositionCmdImpl);

}  // namespace hs
