// The set-bounds command: gives the item of its list the bounds its data holds (spread
// coordinates mapped back into the item's inner coordinates, or inner coordinates as they are).

#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class SetBoundsCommand final : public Command {
public:
  explicit SetBoundsCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IBoundsCmdData> data(this, IID_IBOUNDSCMDDATA);
    if (!items || !items->GetDataBase() || !data) return;
    IDataBase* db = items->GetDataBase();
    for (UID item : items->GetUIDs()) {
      InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
      if (!geometry) {
        layout::Refuse("set bounds: UID " + std::to_string(item) + " has no geometry");
        return;
      }
      geometry->SetPathBoundingBox(data->IsInner() ? data->GetBounds()
                                                   : layout::InnerToSpread(db, item).Inverse().Transform(data->GetBounds()));
    }
  }

  PMString* CreateName() override { return new PMString("Set Bounds"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SetBoundsCommand, kSetBoundsCmdImpl);

}  // namespace hs
