// The place-item command: makes a graphic frame with the bounds of its data (0x7F200B05) on the
// spread layer its data names and puts the item of its list (the place gun's loaded item) into it;
// the place gun is then empty and the item list holds the new frame.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/commands/INewFrameCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IPlaceGun.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class PlaceItemCommand final : public Command {
public:
  explicit PlaceItemCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<INewFrameCmdData> data(this, IID_INEWFRAMECMDDATA);
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    InterfacePtr<IPlaceGun> gun(db ? layout::DocumentOf(db) : UIDRef(), IID_IPLACEGUN);
    if (!gun || !data || items->Length() != 1 || items->At(0) != gun->GetLoadedItem() ||
        data->GetParent().GetDataBase() != db) {
      layout::Refuse("place: the item is not loaded in the place gun");
      return;
    }
    const UID frame = layout::NewObject(db, kFrameItemBoss);
    InterfacePtr<IGeometry>(UIDRef(db, frame), IID_IGEOMETRY)->SetPathBoundingBox(data->GetBounds());
    layout::AddChild(db, data->GetParent().GetUID(), frame);
    links::PutIntoFrame(db, frame, items->At(0));
    gun->Clear();
    UIDList made(db);
    made.Append(frame);
    SetItemList(made);
    layout::AnnounceItemsAdded(made);
  }

  PMString* CreateName() override { return new PMString("Place"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PlaceItemCommand, kPlaceItemCmdImpl);

}  // namespace hs
