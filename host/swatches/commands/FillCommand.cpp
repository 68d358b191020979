// The fill command (0x6E4D): fills the page items of its list with the swatch of its render object
// (data 0x6E30).

#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IFillCmdData.h"
#include "host/swatches/IFillData.h"

namespace hs {

namespace {

class FillCommand final : public Command {
public:
  explicit FillCommand(IPMUnknown* boss) : Command(boss) {}

  // Takes the swatch from the render object that the command data holds and writes its UID into
  // the fill data of the listed items.
  void Do() override {
    InterfacePtr<IFillCmdData> data(this, IID_IFILLCMDDATA);
    InterfacePtr<IUIDData> render(data ? data->GetRenderObject() : nullptr, IID_IUIDDATA);
    const UIDList* items = GetItemList();
    // Only the bare UID is stored in an item, and a UID has meaning only within its own database.
    // A swatch from another document could therefore name an unrelated object here, so both
    // databases must match.
    if (!render || !items || render->GetRef().GetDataBase() != items->GetDataBase()) {
      layout::Refuse("fill: no render object of the items' document");
      return;
    }
    for (UID item : items->GetUIDs()) {
      InterfacePtr<IFillData> fill(UIDRef(items->GetDataBase(), item), IID_IFILLDATA);
      // The first item without fill data ends the command with an error, and the items after it
      // are not reached.
      if (!fill) {
        layout::Refuse("fill: UID " + std::to_string(item) + " is not a page item");
        return;
      }
      fill->SetFillSwatch(render->GetRef().GetUID());
    }
  }

  PMString* CreateName() override { return new PMString("Fill"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FillCommand, kFillCmdImpl);

}  // namespace hs
