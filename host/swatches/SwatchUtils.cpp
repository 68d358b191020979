// Swatches and page items (0x16D9): render objects and the hide and show commands.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/swatches/ISwatchReference.h"
#include "host/swatches/ISwatchUtils.h"

namespace hs {

namespace {

class SwatchUtils final : public CPMUnknown<ISwatchUtils> {
public:
  explicit SwatchUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Gives null for a null database or a UID without a swatch reference. Otherwise the new object
  // records the swatch's database and UID, which FillCommand later reads back.
  IPMUnknown* QueryRenderObject(IDataBase* db, UID swatch) const override {
    if (!db || !InterfacePtr<ISwatchReference>(UIDRef(db, swatch), IID_ISWATCHREFERENCE)) return nullptr;
    // The cast relies on CreateObject being asked for IID_IUIDDATA, the interface the pointer is
    // cast to.
    InterfacePtr<IUIDData> render(static_cast<IUIDData*>(CreateObject(kRenderObjectBoss, IID_IUIDDATA)));
    if (render) render->Set(UIDRef(db, swatch));
    // Hands the reference to the caller; returning the plain pointer would let render release it
    // on leaving scope.
    return render.forget();
  }

  ICommand* CreateHideCommand(const UIDList& items) const override { return Make(kHideItemsCmdBoss, items); }
  ICommand* CreateShowCommand(const UIDList& items) const override { return Make(kShowItemsCmdBoss, items); }

private:
  // Only prepares the command with its items; the caller owns the result and has to process it.
  // The boss class is what tells hide from show.
  static ICommand* Make(ClassID boss, const UIDList& items) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(boss));
    if (command) command->SetItemList(items);
    return command.forget();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SwatchUtils, kSwatchUtilsImpl);

}  // namespace hs
