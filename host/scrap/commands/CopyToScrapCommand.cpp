// The copy-to-scrap command (0xF04): replaces the scrap's content with copies of the items of its
// data (0xF01) as children of the scrap's root, in their order. The scrap is its own database:
// nothing of the copy is part of the document's undo step.

#include "host/database/DataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/detail/ScrapCopy.h"
#include "host/session/ISession.h"
#include "host/session/SessionObjects.h"

namespace hs {

namespace {

class CopyToScrapCommand final : public Command {
public:
  explicit CopyToScrapCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ICopyCmdData> data(this, IID_ICOPYCMDDATA);
    InterfacePtr<IPageItemScrapData> scrap(SessionObjects::Running()->GetSession(), IID_IPAGEITEMSCRAPDATA);
    if (!data || !scrap || data->GetItems().IsEmpty() || !data->GetItems().GetDataBase()) {
      layout::Refuse("copy: nothing to copy");
      return;
    }
    scrap->Clear();
    const UIDRef root = scrap->GetRootNode();
    auto* db = static_cast<DataBase*>(root.GetDataBase());
    db->SetBuilding(true);
    const std::vector<UID> copies =
        scrap::CopyItems(data->GetItems().GetDataBase(), data->GetItems().GetUIDs(), db, root.GetUID());
    if (data->HasInnerToParent() && !copies.empty() && copies.front() != kInvalidUID)
      layout::SetInnerToParent(db, copies.front(), data->GetInnerToParent());
    db->SetBuilding(false);
  }

  PMString* CreateName() override { return new PMString("Copy"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CopyToScrapCommand, kCopyToScrapCmdImpl);

}  // namespace hs
