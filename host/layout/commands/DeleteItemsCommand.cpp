// The delete command (0xF02): deletes the items of its list with everything below them.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

namespace {

class DeleteItemsCommand final : public Command {
public:
  explicit DeleteItemsCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || !items->GetDataBase()) return;
    IDataBase* db = items->GetDataBase();
    text::ForgetFrames(db, items->GetUIDs());
    for (UID item : items->GetUIDs()) {
      // An item below another item of the list is already gone with it.
      if (db->IsValidUID(item)) layout::DeleteTree(db, item);
    }
  }

  PMString* CreateName() override { return new PMString("Delete"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DeleteItemsCommand, kDeleteCmdImpl);

}  // namespace hs
