// The paste command (0xF05): copies the scrap items of its data (0xF01) into the document as the
// last children of the data's parent (a spread layer), in their order, moved by the data's offset;
// the copies are announced (items-added) and form its item list, the copy of the first item first.

#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/detail/ScrapCopy.h"

namespace hs {

namespace {

class PasteCommand final : public Command {
public:
  explicit PasteCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ICopyCmdData> data(this, IID_ICOPYCMDDATA);
    const UIDRef parent = data ? data->GetParent() : UIDRef();
    IDataBase* target = parent.GetDataBase();
    if (!target || data->GetItems().IsEmpty() || !data->GetItems().GetDataBase()) {
      layout::Refuse("paste: nothing to paste or no parent");
      return;
    }
    scrap::HostHold hold(target);
    const std::vector<UID> copies =
        scrap::CopyItems(data->GetItems().GetDataBase(), data->GetItems().GetUIDs(), target, parent.GetUID());
    UIDList made(target);
    for (UID copy : copies) {
      if (copy == kInvalidUID) {
        layout::Refuse("paste: an item cannot be copied");
        return;
      }
      layout::TransformInSpread(target, copy, PMMatrix::Translation(data->GetOffset().x, data->GetOffset().y));
      made.Append(copy);
    }
    SetItemList(made);
    layout::AnnounceItemsAdded(made);
  }

  PMString* CreateName() override { return new PMString("Paste"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PasteCommand, kPasteCmdImpl);

}  // namespace hs
