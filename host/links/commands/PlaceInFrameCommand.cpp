// The place-in-frame command (0x7313): puts the place gun's loaded item into the frame (the
// frame's former content goes with its links), at the frame's top-left at its own size, and
// empties the place gun. Its item list then holds the placed item.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/links/IPlaceGun.h"
#include "host/links/IPlaceInFrameCmdData.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class PlaceInFrameCommand final : public Command {
public:
  explicit PlaceInFrameCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IPlaceInFrameCmdData> data(this, IID_IPLACEINFRAMECMDDATA);
    IDataBase* db = data ? data->GetDataBase() : nullptr;
    InterfacePtr<IPlaceGun> gun(db ? layout::DocumentOf(db) : UIDRef(), IID_IPLACEGUN);
    if (!db || !gun) {
      layout::Refuse("place: no database");
      return;
    }
    const UID frame = data->GetFrame();
    const UID item = data->GetItem();
    if (!db->IsValidUID(frame) || !InterfacePtr<IGraphicFrameData>(UIDRef(db, frame), IID_IGRAPHICFRAMEDATA)) {
      layout::Refuse("place: UID " + std::to_string(frame) + " is not a graphic frame");
      return;
    }
    if (item == kInvalidUID || item != gun->GetLoadedItem()) {
      layout::Refuse("place: the item is not loaded in the place gun");
      return;
    }
    links::PutIntoFrame(db, frame, item);
    gun->Clear();
    UIDList placed(db);
    placed.Append(item);
    SetItemList(placed);
    layout::AnnounceItemsAdded(placed);
  }

  PMString* CreateName() override { return new PMString("Place"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PlaceInFrameCommand, kPlaceInFrameCmdImpl);

}  // namespace hs
