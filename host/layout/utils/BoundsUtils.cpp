// Setting and reading item bounds (0x2C5A).

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ITransform.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/utils/IBoundsUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Changes one item's bounds through a command, and reads the joined bounds of several items
// straight from their geometry. Setting expects spread coordinates while reading answers in
// pasteboard coordinates, so a rectangle read here must be converted before it is set.
class BoundsUtils final : public CPMUnknown<IBoundsUtils> {
public:
  explicit BoundsUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode SetItemBounds(const UIDRef& item, const PMRect& spreadBounds) override {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
    if (!command || item.IsNull()) return kFailure;
    command->SetItemList(UIDList(item));
    InterfacePtr<IBoundsCmdData>(command, IID_IBOUNDSCMDDATA)->SetBounds(spreadBounds);
    return CmdUtils::ProcessCommand(command);
  }

  PMRect GetPasteboardBounds(const UIDList& items) const override {
    PMRect bounds;
    // Keeps the default rectangle out of the union. It stays true past skipped items, so the first
    // item with both geometry and transform starts the result.
    bool first = true;
    for (int32 i = 0; i < items.Length(); ++i) {
      InterfacePtr<IGeometry> geometry(items.GetRef(i), IID_IGEOMETRY);
      InterfacePtr<ITransform> transform(items.GetRef(i), IID_ITRANSFORM);
      if (!geometry || !transform) continue;
      // Each box is taken through the item's own matrix, which puts differently transformed items
      // in one space before they are joined.
      const PMRect itemBounds = geometry->GetBBox(transform->GetInnerToPasteboardMatrix());
      bounds = first ? itemBounds : bounds.Union(itemBounds);
      first = false;
    }
    return bounds;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BoundsUtils, kBoundsUtilsImpl);

}  // namespace hs
