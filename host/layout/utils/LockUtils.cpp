// Locking and unlocking the position of items (0x2C70) through the lock command.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/utils/ILockUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Asks items for their lock state directly, but changes it only through the lock command. Both
// questions share one search and both changes share one command run, each steered by a flag. For a
// list with one locked and one unlocked item, both questions answer kTrue.
class LockUtils final : public CPMUnknown<ILockUtils> {
public:
  explicit LockUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 CanLockPosition(const UIDList& items) const override { return Any(items, false); }
  ErrorCode LockPosition(const UIDList& items) override { return Run(items, true); }
  bool16 CanUnlockPosition(const UIDList& items) const override { return Any(items, true); }
  ErrorCode UnlockPosition(const UIDList& items) override { return Run(items, false); }

private:
  // True when some item's lock state is the one asked for.
  static bool16 Any(const UIDList& items, bool locked) {
    for (int32 i = 0; i < items.Length(); ++i) {
      InterfacePtr<IItemLock> lock(items.GetRef(i), IID_IITEMLOCK);
      // Comparing with kFalse first turns the bool16 into a plain bool. Items without a lock
      // interface match neither state, so a list of only such items can be neither locked nor
      // unlocked.
      if (lock && (lock->IsLocked() != kFalse) == locked) return kTrue;
    }
    return kFalse;
  }

  static ErrorCode Run(const UIDList& items, bool lock) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kLockPositionCmdBoss));
    if (!command) return kFailure;
    command->SetItemList(items);
    // The flag gives the direction: kTrue locks, kFalse unlocks. It must be set before the command
    // is processed.
    InterfacePtr<IBoolData>(command, IID_IBOOLDATA2)->Set(lock ? kTrue : kFalse);
    return CmdUtils::ProcessCommand(command);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LockUtils, kLockUtilsImpl);

}  // namespace hs
