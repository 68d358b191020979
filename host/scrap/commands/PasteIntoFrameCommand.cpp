// The paste-into-frame command (0xF07): the scrap must hold exactly one item; its copy becomes the
// only child of the data's parent frame (the frame's former content goes with its links), is
// announced (items-added) and is the command's one item.

#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/detail/ScrapCopy.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

namespace {

class PasteIntoFrameCommand final : public Command {
public:
  explicit PasteIntoFrameCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ICopyCmdData> data(this, IID_ICOPYCMDDATA);
    const UIDRef frame = data ? data->GetParent() : UIDRef();
    IDataBase* target = frame.GetDataBase();
    if (!target || data->GetItems().Length() != 1 || !data->GetItems().GetDataBase()) {
      layout::Refuse("paste into: the scrap must hold exactly one item, and a frame is needed");
      return;
    }
    scrap::HostHold hold(target);
    const std::vector<UID> former = layout::ChildrenOf(target, frame.GetUID());
    text::ForgetFrames(target, former);
    for (UID old : former) {
      links::ForgetLinksBelow(target, old);
      layout::DeleteTree(target, old);
    }
    const std::vector<UID> copies = scrap::CopyItems(data->GetItems().GetDataBase(), data->GetItems().GetUIDs(), target,
                                                     frame.GetUID());
    if (copies.size() != 1 || copies.front() == kInvalidUID) {
      layout::Refuse("paste into: the item cannot be copied");
      return;
    }
    UIDList made(target);
    made.Append(copies.front());
    SetItemList(made);
    layout::AnnounceItemsAdded(made);
  }

  PMString* CreateName() override { return new PMString("Paste Into"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PasteIntoFrameCommand, kPasteIntoFrameCmdImpl);

}  // namespace hs
