// The hide and show commands: hide (or show) the page items of their list.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IItemVisibility.h"

namespace hs {

namespace {

// Serves both the hide and the show boss, which differ only in their class ID.
class VisibilityCommand final : public Command {
public:
  explicit VisibilityCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items) return;
    // Any class other than the hide boss means show, so a further boss bound to this
    // implementation would show its items.
    const bool16 hide = GetClass(this) == kHideItemsCmdBoss ? kTrue : kFalse;
    for (UID item : items->GetUIDs()) {
      // Items without the visibility interface are skipped without an error, unlike in
      // FillCommand.
      if (InterfacePtr<IItemVisibility> visibility{UIDRef(items->GetDataBase(), item), IID_IITEMVISIBILITY})
        visibility->SetHidden(hide);
    }
  }

  PMString* CreateName() override { return new PMString(GetClass(this) == kHideItemsCmdBoss ? "Hide" : "Show"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(VisibilityCommand, kVisibilityCmdImpl);

}  // namespace hs
