// The place behaviour of placed content and of spread layers (0x2C1E): the loaded item goes into
// a new frame spanning two points of a spread layer (the place-item command).

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/INewFrameCmdData.h"
#include "host/links/IPlaceBehavior.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

// Turns a request to place a loaded item into one run of the place-item command. The target layer
// and the corner points become the command's frame data, the item itself becomes its item list,
// and the command's result goes back to the caller.
class PlaceBehavior final : public CPMUnknown<IPlaceBehavior> {
public:
  explicit PlaceBehavior(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode ProcessPlace(IPlaceBehavior* parent, const std::vector<PMPoint>& points, UIDList* placed) override {
    const UIDRef self = GetUIDRef();
    // A null parent gives a null reference, which the check below refuses before its database is
    // used.
    const UIDRef layer = parent ? hs::GetUIDRef(parent) : UIDRef();
    if (points.size() < 2 || layer.IsNull() || layer.GetDataBase() != self.GetDataBase() ||
        layer.GetDataBase()->GetClass(layer.GetUID()) != kSpreadLayerBoss) {
      return kFailure;
    }
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceItemCmdBoss));
    if (!command) return kFailure;
    UIDList items(self.GetDataBase());
    items.Append(self.GetUID());
    command->SetItemList(items);
    // The two points may be any opposite corners: (50, 80) and (10, 20) give left 10, top 20,
    // right 50, bottom 80.
    const PMRect bounds{std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                        std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
    InterfacePtr<INewFrameCmdData>(command, IID_INEWFRAMECMDDATA)->Set(layer, bounds);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // Read after processing, because the command has by then replaced the item in its list with
    // the new frame.
    if (result == kSuccess && placed) *placed = *command->GetItemList();
    return result;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PlaceBehavior, kPlaceBehaviorImpl);

}  // namespace hs
