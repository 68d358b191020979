// The command that makes a spread current in the layout view of its document.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/views/HostUI.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"

namespace hs {

namespace {

// Item list: the spread (in its document's database). Changes only the view: no undo step.
class SetCurrentSpreadCmd final : public Command {
public:
  explicit SetCurrentSpreadCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kAutoUndo); }

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || items->Length() == 0) return;
    IDataBase* db = items->GetDataBase();
    InterfacePtr<ILayoutControlData> view(
        HostUI::Running()->GetViews().QueryView(UIDRef(db, db ? db->GetRootUID() : kInvalidUID), 0));
    if (view) view->SetSpread(items->At(0));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SetCurrentSpreadCmd, kSetCurrentSpreadCmdImpl);

}  // namespace hs
