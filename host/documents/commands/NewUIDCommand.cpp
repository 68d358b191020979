// The generic new-UID command (0x1019): makes one object of the class its data names, in the
// database its data names; the new object is then its item list.

#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/documents/commands/INewUIDCmdData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class NewUIDCommand final : public Command {
public:
  explicit NewUIDCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<INewUIDCmdData> data(this, IID_INEWUIDCMDDATA);
    IDataBase* db = data ? data->GetDataBase() : nullptr;
    const UID uid = db ? db->NewUID(data->GetClass()) : kInvalidUID;
    if (uid == kInvalidUID) {
      PMString message("new UID: no database or an unknown class");
      message.SetTranslatable(kFalse);
      ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
      return;
    }
    UIDList items(db);
    items.Append(uid);
    SetItemList(items);
  }

  PMString* CreateName() override { return new PMString("New UID"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewUIDCommand, kNewUIDCmdImpl);

}  // namespace hs
