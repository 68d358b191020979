// Duplicating page items (0x2C41): makes the duplicate command (0x1406).

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ICopyDataList.h"
#include "host/layout/commands/IDuplicateCmdData.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Prepares a duplicate command with its items, settings and copy list, but does not process it.
// Nothing is duplicated until the caller processes the command, which also belongs to the caller.
class CopyUtils final : public CPMUnknown<ICopyUtils> {
public:
  explicit CopyUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ICommand* CreateDuplicateCommand(const UIDList& items, const PMPoint& offset, const UIDRef& targetSpreadLayer,
                                   bool16 flag) override {
    if (items.IsEmpty()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDuplicateCmdBoss));
    if (!command) return nullptr;
    command->SetItemList(items);
    InterfacePtr<IDuplicateCmdData>(command, IID_IDUPLICATECMDDATA)->Set(offset, targetSpreadLayer, flag);
    InterfacePtr<ICopyDataList> copies(command, IID_ICOPYDATALIST);
    // Each source gets an entry in item order, with a null reference in the copy's place because
    // no copy exists yet.
    for (int32 i = 0; i < items.Length(); ++i) copies->Append(items.GetRef(i), UIDRef());
    // Hands the reference over to the caller; otherwise the smart pointer would release the
    // command on return.
    return command.forget();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CopyUtils, kCopyUtilsImpl);

}  // namespace hs
