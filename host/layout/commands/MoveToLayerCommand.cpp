// The move-to-layer command (0x30A): moves the items of its list to the normal part, on their own
// spread, of the document layer its UID data (0x1004) names; each goes on top of that layer.

#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class MoveToLayerCommand final : public Command {
public:
  explicit MoveToLayerCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IUIDData> layer(this, IID_IUIDDATA);
    if (!items || !items->GetDataBase() || !layer) return;
    IDataBase* db = items->GetDataBase();
    if (layer->GetDataBase() != db || db->GetClass(layer->GetUID()) != kDocLayerBoss) {
      layout::Refuse("move to layer: the target is not a layer of the items' document");
      return;
    }
    for (UID item : items->GetUIDs()) {
      const UID target = layout::SpreadLayerFor(db, layout::SpreadOf(db, item), layer->GetUID(), false);
      if (target == kInvalidUID) {
        layout::Refuse("move to layer: UID " + std::to_string(item) + " is on no spread");
        return;
      }
      layout::AddChild(db, target, item);
    }
  }

  PMString* CreateName() override { return new PMString("Move to Layer"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(MoveToLayerCommand, kMoveToLayerCmdImpl);

}  // namespace hs
