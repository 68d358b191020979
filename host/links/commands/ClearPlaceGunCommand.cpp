// The clear-place-gun command (0x7306): its UID data (0x1004) names the place gun's document; the
// loaded item, never placed, is deleted with its link.

#include "host/commands/data/IUIDData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IPlaceGun.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class ClearPlaceGunCommand final : public Command {
public:
  explicit ClearPlaceGunCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
    InterfacePtr<IPlaceGun> gun(target ? target->GetRef() : UIDRef(), IID_IPLACEGUN);
    if (!gun) {
      layout::Refuse("clear place gun: no place gun");
      return;
    }
    if (!gun->IsLoaded()) return;
    links::DeleteContent(target->GetRef().GetDataBase(), gun->GetLoadedItem());
    gun->Clear();
  }

  PMString* CreateName() override { return new PMString("Clear Place Gun"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ClearPlaceGunCommand, kClearPlaceGunCmdImpl);

}  // namespace hs
