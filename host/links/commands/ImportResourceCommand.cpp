// The import-resource command (0x7310): makes placed content from the resource's file (its class
// from the file's own bytes) with its link and loads it into the document's place gun. Its item
// list then holds the content and its boolean data (0x1003) is true. A file the host does not
// place fails the command (error 1, global error set); nothing is made.

#include "host/commands/data/IBoolData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IImportResourceCmdData.h"
#include "host/links/IPlaceGun.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class ImportResourceCommand final : public Command {
public:
  explicit ImportResourceCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IImportResourceCmdData> data(this, IID_IIMPORTRESOURCECMDDATA);
    IDataBase* db = data ? data->GetDataBase() : nullptr;
    if (!db || !db->IsValidUID(data->GetResource())) {
      layout::Refuse("import: no database or an unknown resource");
      return;
    }
    InterfacePtr<IPlaceGun> gun(layout::DocumentOf(db), IID_IPLACEGUN);
    if (!gun) {
      layout::Refuse("import: the database has no place gun");
      return;
    }
    std::string error;
    const UID content = links::ImportContent(db, data->GetResource(), data->GetOption1(), data->GetOption2(), error);
    if (content == kInvalidUID) {
      layout::Refuse("import: " + error);
      return;
    }
    if (gun->IsLoaded()) links::DeleteContent(db, gun->GetLoadedItem());
    gun->Load(content);
    UIDList items(db);
    items.Append(content);
    SetItemList(items);
    if (InterfacePtr<IBoolData> loaded{this, IID_IBOOLDATA}) loaded->Set(kTrue);
  }

  PMString* CreateName() override { return new PMString("Import"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ImportResourceCommand, kImportResourceCmdImpl);

}  // namespace hs
