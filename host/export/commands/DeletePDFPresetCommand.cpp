// The delete-preset command (0x2515): removes the entry at its data's index (0xBC06) from the
// preset list of the workspace its data names, and the preset with it. An index outside the list
// fails the command.

#include "host/database/IDataBase.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class DeletePDFPresetCommand final : public Command {
public:
  explicit DeletePDFPresetCommand(IPMUnknown* boss) : Command(boss) {}

  void SetUpTarget() override {
    InterfacePtr<IPDFPresetCmdData> data(this, IID_IPDFPRESETCMDDATA);
    if (data && !data->GetWorkspace().IsNull()) Command::SetTarget(data->GetWorkspace());
    Command::SetUpTarget();
  }

  void Do() override {
    InterfacePtr<IPDFPresetCmdData> data(this, IID_IPDFPRESETCMDDATA);
    InterfacePtr<IPDFPresetList> list(data ? data->GetWorkspace() : UIDRef(), IID_IPDFPRESETLIST);
    if (!list) {
      layout::Refuse("delete preset: no preset list");
      return;
    }
    const int32 index = data->GetIndex();
    const UIDRef preset = list->GetNthPresetRef(index);
    if (index < 0 || index >= list->GetNumPresets()) {
      layout::Refuse("delete preset: no entry " + std::to_string(index));
      return;
    }
    list->RemovePreset(index);
    if (!preset.IsNull()) preset.GetDataBase()->DeleteUID(preset.GetUID());
  }

  PMString* CreateName() override { return new PMString("Delete PDF Preset"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DeletePDFPresetCommand, kDeletePDFPresetCmdImpl);

}  // namespace hs
