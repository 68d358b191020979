// The duplicate-pages command (1367): each page of its list (from any open document) becomes a
// new one-page spread at the end of the target document its data (0x1005) names, with copies of
// the page and of the items lying on it, all their data included. A copied item goes to the layer
// of the same name in the target (else the first layer), in the same part (normal or guide), at
// the same place on the page; the stories their text frames show are copied with them.
// Afterwards its item list holds the new spreads (in the target).

#include "host/database/IDataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/framework/Command.h"
#include "host/scrap/detail/ScrapCopy.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IDocumentLayer.h"
#include "host/layout/ILayerList.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/commands/IDuplicatePagesData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class DuplicatePagesCommand final : public Command {
public:
  explicit DuplicatePagesCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IDuplicatePagesData> data(this, IID_IDUPLICATEPAGESDATA);
    IDataBase* target = data ? data->GetTargetDocument().GetDataBase() : nullptr;
    InterfacePtr<IPageStructure> targetStructure(layout::DocumentOf(target), IID_IPAGESTRUCTURE);
    if (!items || !items->GetDataBase() || !targetStructure) {
      layout::Refuse("duplicate pages: no pages or no target document");
      return;
    }
    const scrap::HostHold hold(target);
    IDataBase* source = items->GetDataBase();
    InterfacePtr<IPageStructure> sourceStructure(layout::DocumentOf(source), IID_IPAGESTRUCTURE);
    UIDList spreads(target);
    UIDList added(target);
    for (UID page : items->GetUIDs()) {
      const UID sourceSpread = sourceStructure ? sourceStructure->GetSpreadOfPage(page) : kInvalidUID;
      if (sourceSpread == kInvalidUID) {
        layout::Refuse("duplicate pages: UID " + std::to_string(page) + " is not a page");
        return;
      }
      const std::vector<UID> onPage = layout::ItemsByPage(source, sourceSpread)[page];
      const UID spread = layout::AddSpread(target, 0, 0, 0, false);
      const UID copy = layout::CopyTree(source, page, target, spread);
      if (source != target) {
        const UID master = targetStructure->GetMasterSpreadCount() > 0 ? targetStructure->GetMasterSpreadUID(0) : kInvalidUID;
        InterfacePtr<IPageMaster> pageMaster(UIDRef(target, copy), IID_IPAGEMASTER);
        if (pageMaster) pageMaster->SetMasterSpreadUID(master);
      }
      targetStructure->SetPagesOf(spread, {copy});
      const PMPoint origin = layout::InnerToParent(source, page).GetTranslation();
      layout::LayOutPages(target, spread, {});
      for (UID item : onPage) {
        // As a scrap copy: text frames show copies of their stories (pasted, so the paste hooks
        // run under the host hold), tables and links come along.
        const UID copied = scrap::CopyItems(source, {item}, target, kInvalidUID).front();
        const UID layer = TargetLayer(source, item, target, spread);
        if (copied == kInvalidUID || layer == kInvalidUID) continue;
        layout::AddChild(target, layer, copied);
        layout::TransformInSpread(target, copied, PMMatrix::Translation(-origin.x, -origin.y));
        added.Append(copied);
      }
      spreads.Append(spread);
    }
    SetItemList(spreads);
    layout::AnnounceItemsAdded(added);
  }

  PMString* CreateName() override { return new PMString("Duplicate Pages"); }

private:
  // The target's spread layer for an item: the layer of the same name (else the first), in the
  // same part.
  static UID TargetLayer(IDataBase* source, UID item, IDataBase* target, UID spread) {
    InterfacePtr<ISpreadLayer> from(UIDRef(source, layout::ParentOf(source, item)), IID_ISPREADLAYER);
    InterfacePtr<IDocumentLayer> layer(UIDRef(source, from ? from->GetDocLayerUID() : kInvalidUID), IID_IDOCUMENTLAYER);
    InterfacePtr<ILayerList> layers(layout::DocumentOf(target), IID_ILAYERLIST);
    if (!layers || layers->GetCount() == 0) return kInvalidUID;
    const int32 index = layer ? layers->FindByName(layer->GetName()) : -1;
    const UID documentLayer = layers->GetNthLayerUID(index >= 0 ? index : 0);
    return layout::SpreadLayerFor(target, spread, documentLayer, from && from->IsGuideLayer());
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DuplicatePagesCommand, kDuplicatePagesCmdImpl);

}  // namespace hs
