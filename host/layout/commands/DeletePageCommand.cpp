// The delete-page command (0x509): deletes the pages of its list with the items lying on them
// (the top-level items whose centre is on the page); the other pages of the spread close up, and a
// spread left without pages goes with its layers. The last page of a document is not deleted.
// The bool data 0x1003 is accepted as the host takes it.

#include "host/database/IDataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

class DeletePageCommand final : public Command {
public:
  explicit DeletePageCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || !items->GetDataBase()) return;
    IDataBase* db = items->GetDataBase();
    InterfacePtr<IPageStructure> structure(layout::DocumentOf(db), IID_IPAGESTRUCTURE);
    for (UID page : items->GetUIDs()) {
      const UID spread = structure ? structure->GetSpreadOfPage(page) : kInvalidUID;
      if (spread == kInvalidUID) {
        layout::Refuse("delete page: UID " + std::to_string(page) + " is not a page of the document");
        return;
      }
      if (!structure->IsMasterSpread(spread) && structure->GetPages().size() == 1) {
        layout::Refuse("delete page: a document keeps at least one page");
        return;
      }
      auto itemsByPage = layout::ItemsByPage(db, spread);
      for (UID item : itemsByPage[page]) layout::DeleteTree(db, item);
      itemsByPage.erase(page);
      std::vector<UID> pages = structure->GetPagesOf(spread);
      std::erase(pages, page);
      structure->SetPagesOf(spread, pages);
      db->DeleteUID(page);
      if (pages.empty()) {
        layout::DeleteSpread(db, spread);
      } else {
        layout::LayOutPages(db, spread, itemsByPage);
        layout::BroadcastSpreadListChange(db);
      }
    }
  }

  PMString* CreateName() override { return new PMString("Delete Page"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DeletePageCommand, kDeletePageCmdImpl);

}  // namespace hs
