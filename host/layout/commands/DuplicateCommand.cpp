// The duplicate command (0x1406): copies the items of its list (with everything below them and
// all their data) and announces the copies; afterwards its item list holds the copies in source
// order and its copy-data list (0x1404) each source with its copy.

#include "host/framework/Command.h"
#include "host/scrap/detail/ScrapCopy.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ICopyDataList.h"
#include "host/layout/commands/IDuplicateCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/text/detail/TextFrames.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class DuplicateCommand final : public Command {
public:
  explicit DuplicateCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IDuplicateCmdData> data(this, IID_IDUPLICATECMDDATA);
    InterfacePtr<ICopyDataList> copyData(this, IID_ICOPYDATALIST);
    if (!items || !items->GetDataBase() || !data) return;
    IDataBase* db = items->GetDataBase();
    const scrap::HostHold hold(db);
    const UIDRef target = data->GetTargetSpreadLayer();
    if (!target.IsNull() && target.GetDataBase() != db) {
      layout::Refuse("duplicate: the target layer is in another document");
      return;
    }
    const PMPoint offset = data->GetOffset();
    UIDList copies(db);
    for (int32 i = 0; i < items->Length(); ++i) {
      const UID source = items->At(i);
      const UID parent = target.IsNull() ? layout::ParentOf(db, source) : target.GetUID();
      const UID copy = layout::CopyTree(db, source, db, kInvalidUID);
      if (copy == kInvalidUID) {
        layout::Refuse("duplicate: cannot copy UID " + std::to_string(source));
        return;
      }
      if (parent != kInvalidUID) layout::AddChild(db, parent, copy);
      layout::TransformInSpread(db, copy, PMMatrix::Translation(offset.x, offset.y));
      copies.Append(copy);
      if (copyData && i < copyData->GetCount()) {
        copyData->SetTarget(i, UIDRef(db, copy));
      } else if (copyData) {
        copyData->Append(UIDRef(db, source), UIDRef(db, copy));
      }
    }
    text::FinishDuplicate(db, items->GetUIDs(), copies.GetUIDs());
    SetItemList(copies);
    layout::AnnounceItemsAdded(copies);
  }

  PMString* CreateName() override { return new PMString("Duplicate"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DuplicateCommand, kDuplicateCmdImpl);

}  // namespace hs
