// The translate command (0x2C44) and the transform command: apply their matrix to the items of
// their list in spread coordinates, about the spread's origin.

#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ITransformCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class TransformItemsCommand final : public Command {
public:
  explicit TransformItemsCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<ITransformCmdData> data(this, IID_ITRANSFORMCMDDATA);
    if (!items || !items->GetDataBase() || !data) return;
    for (UID item : items->GetUIDs()) layout::TransformInSpread(items->GetDataBase(), item, data->GetMatrix());
    layout::BroadcastHierarchyChange(items->GetDataBase());
  }

  PMString* CreateName() override { return new PMString("Transform"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TransformItemsCommand, kTransformCmdImpl);

}  // namespace hs
