// The move-page command (0x50A): moves the page of its list into the spread its move data (0x505)
// names, at the place its position code (int data 0x543) gives: -2 after the last page, 0 or more
// before the page at that index (past the end: after the last). The items lying on the page move
// with it; the pages left behind close up, and a spread left without pages goes with its layers.
// The bool data 0x1003 is accepted as the host takes it.

#include "host/commands/data/IIntData.h"
#include "host/documents/IPageStructure.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/commands/IMovePageData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

class MovePageCommand final : public Command {
public:
  explicit MovePageCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IMovePageData> data(this, IID_IMOVEPAGEDATA);
    InterfacePtr<IIntData> code(this, IID_IINTDATA2);
    if (!items || items->Length() != 1 || !data) {
      layout::Refuse("move page: one page and a target spread are needed");
      return;
    }
    IDataBase* db = items->GetDataBase();
    const UID page = items->At(0);
    const UID target = data->GetSpread().GetUID();
    InterfacePtr<IPageStructure> structure(layout::DocumentOf(db), IID_IPAGESTRUCTURE);
    const UID source = structure ? structure->GetSpreadOfPage(page) : kInvalidUID;
    if (source == kInvalidUID || data->GetSpread().GetDataBase() != db || !layout::IsSpread(db, target) ||
        structure->IsMasterSpread(source) || structure->IsMasterSpread(target)) {
      layout::Refuse("move page: the page and the target must be a page and a spread of one document");
      return;
    }
    auto sourceItems = layout::ItemsByPage(db, source);
    auto targetItems = source == target ? sourceItems : layout::ItemsByPage(db, target);
    const std::vector<UID> moving = sourceItems[page];
    sourceItems.erase(page);
    if (source != target) {
      for (UID item : moving) {
        InterfacePtr<ISpreadLayer> from(UIDRef(db, layout::ParentOf(db, item)), IID_ISPREADLAYER);
        const UID to = from ? layout::SpreadLayerFor(db, target, from->GetDocLayerUID(), from->IsGuideLayer() != kFalse)
                            : kInvalidUID;
        if (to != kInvalidUID) layout::AddChild(db, to, item);
      }
    }

    std::vector<UID> left = structure->GetPagesOf(source);
    std::erase(left, page);
    structure->SetPagesOf(source, left);
    std::vector<UID> pages = structure->GetPagesOf(target);
    const int32 at = code ? code->Get() : -2;
    const auto where = at < 0 || at > static_cast<int32>(pages.size()) ? pages.end() : pages.begin() + at;
    pages.insert(where, page);
    structure->SetPagesOf(target, pages);
    InterfacePtr<IHierarchy>(UIDRef(db, page), IID_IHIERARCHY)->SetParentUID(target);
    targetItems[page] = moving;

    if (source != target && left.empty()) {
      layout::DeleteSpread(db, source);
    } else if (source != target) {
      layout::LayOutPages(db, source, sourceItems);
    }
    layout::LayOutPages(db, target, targetItems);
    layout::BroadcastSpreadListChange(db);
  }

  PMString* CreateName() override { return new PMString("Move Page"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(MovePageCommand, kMovePageCmdImpl);

}  // namespace hs
