// The create-colour command (0x1F03): makes a colour swatch in the database of its target (UID
// data 0x1004, the swatch list's workspace) with the command's name (0x14C) and colour (0x1F01);
// its option (0x1F04) is accepted as the host takes it. The swatch is not yet in the list (the
// add-swatch command puts it there). Its item list then holds the new colour.

#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/INamedObject.h"

namespace hs {

namespace {

class CreateColorCommand final : public Command {
public:
  explicit CreateColorCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
    InterfacePtr<INamedObject> name(this, IID_INAMEDOBJECT);
    InterfacePtr<IColorData> color(this, IID_ICOLORDATA);
    IDataBase* db = target ? target->GetRef().GetDataBase() : nullptr;
    if (!db || !name || !color) {
      layout::Refuse("create colour: no swatch list");
      return;
    }
    const UID swatch = layout::NewObject(db, kColorSwatchBoss);
    InterfacePtr<INamedObject>(UIDRef(db, swatch), IID_INAMEDOBJECT)->SetName(name->GetName());
    InterfacePtr<IColorData>(UIDRef(db, swatch), IID_ICOLORDATA)->SetColorData(color->GetColorSpace(), color->GetColorData());
    UIDList made(db);
    made.Append(swatch);
    SetItemList(made);
  }

  PMString* CreateName() override { return new PMString("New Color"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CreateColorCommand, kCreateColorCmdImpl);

}  // namespace hs
