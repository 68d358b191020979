// The new-frame command: makes a rectangular graphic frame (0x6201) with the bounds its data
// gives, as the last child of the parent its data names, and announces it; afterwards its item
// list holds the new frame.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/commands/INewFrameCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class NewFrameCommand final : public Command {
public:
  explicit NewFrameCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<INewFrameCmdData> data(this, IID_INEWFRAMECMDDATA);
    const UIDRef parent = data ? data->GetParent() : UIDRef();
    IDataBase* db = parent.GetDataBase();
    if (!db || (parent.GetUID() != kInvalidUID && !db->IsValidUID(parent.GetUID()))) {
      layout::Refuse("new frame: no database or an unknown parent");
      return;
    }
    const UID frame = layout::NewObject(db, kFrameItemBoss);
    if (frame == kInvalidUID) {
      layout::Refuse("new frame: cannot make a frame");
      return;
    }
    InterfacePtr<IGeometry>(UIDRef(db, frame), IID_IGEOMETRY)->SetPathBoundingBox(data->GetBounds());
    if (parent.GetUID() != kInvalidUID) layout::AddChild(db, parent.GetUID(), frame);
    UIDList made(db);
    made.Append(frame);
    SetItemList(made);
    layout::AnnounceItemsAdded(made);
  }

  PMString* CreateName() override { return new PMString("New Frame"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewFrameCommand, kNewFrameCmdImpl);

}  // namespace hs
