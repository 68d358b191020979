// The add-preset command (0x2514): adds a preset with the command's settings (0x2507) to the
// preset list of the workspace its data (0xBC06) names, before the data's index (-2 appends). The
// preset is listed under the settings' name, or under the data's name when the settings have none;
// a name the list already has fails the command, and nothing is added then. The new preset is a
// user preset; the command's item list then holds it.

#include "host/database/IDataBase.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class AddPDFPresetCommand final : public Command {
public:
  explicit AddPDFPresetCommand(IPMUnknown* boss) : Command(boss) {}

  void SetUpTarget() override {
    InterfacePtr<IPDFPresetCmdData> data(this, IID_IPDFPRESETCMDDATA);
    if (data && !data->GetWorkspace().IsNull()) Command::SetTarget(data->GetWorkspace());
    Command::SetUpTarget();
  }

  void Do() override {
    InterfacePtr<IPDFPresetCmdData> data(this, IID_IPDFPRESETCMDDATA);
    InterfacePtr<IPDFExportPrefs> prefs(this, IID_IPDFEXPORTPREFS);
    InterfacePtr<IPDFPresetList> list(data ? data->GetWorkspace() : UIDRef(), IID_IPDFPRESETLIST);
    if (!list || !prefs) {
      layout::Refuse("add preset: no preset list");
      return;
    }
    PMString name = prefs->GetName();
    if (name.IsEmpty()) name = data->GetName();
    const int32 index = data->GetIndex();
    if (name.IsEmpty() || list->FindPreset(name) >= 0) {
      layout::Refuse("add preset: the name \"" + name.GetUTF8String() + "\" is empty or taken");
      return;
    }
    if (index != -2 && (index < 0 || index > list->GetNumPresets())) {
      layout::Refuse("add preset: no entry " + std::to_string(index));
      return;
    }
    IDataBase* db = data->GetWorkspace().GetDataBase();
    const UID preset = layout::NewObject(db, kPDFPresetBoss);
    InterfacePtr<IPDFExportPrefs> made(UIDRef(db, preset), IID_IPDFEXPORTPREFS);
    made->CopyFrom(*prefs);
    made->SetName(name);
    list->InsertPreset(index, preset, kTrue);
    UIDList items(db);
    items.Append(preset);
    SetItemList(items);
  }

  PMString* CreateName() override { return new PMString("New PDF Preset"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(AddPDFPresetCommand, kAddPDFPresetCmdImpl);

}  // namespace hs
