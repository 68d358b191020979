// The add-swatch command (0x1F1A): adds the colours of its item list to the swatch list of its
// target (UID data 0x1004, the workspace holding the list). A name the list already has fails the
// command; nothing is added then.

#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"

#include <set>

namespace hs {

namespace {

class AddSwatchCommand final : public Command {
public:
  explicit AddSwatchCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
    InterfacePtr<ISwatchList> list(target ? target->GetRef() : UIDRef(), IID_ISWATCHLIST);
    const UIDList* items = GetItemList();
    if (!list || !items || items->GetDataBase() != target->GetRef().GetDataBase()) {
      layout::Refuse("add swatch: no swatch list");
      return;
    }
    IDataBase* db = items->GetDataBase();
    std::set<std::string> names;
    for (UID swatch : list->GetSwatches()) {
      if (InterfacePtr<INamedObject> named{UIDRef(db, swatch), IID_INAMEDOBJECT}) names.insert(named->GetName().GetUTF8String());
    }
    for (UID swatch : items->GetUIDs()) {
      InterfacePtr<INamedObject> named(UIDRef(db, swatch), IID_INAMEDOBJECT);
      if (!named || !names.insert(named->GetName().GetUTF8String()).second) {
        layout::Refuse("add swatch: the name " + (named ? named->GetName().GetUTF8String() : std::string("(none)")) +
                       " is taken or UID " + std::to_string(swatch) + " is not a swatch");
        return;
      }
    }
    for (UID swatch : items->GetUIDs()) list->AddSwatch(swatch);
  }

  PMString* CreateName() override { return new PMString("Add Swatch"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(AddSwatchCommand, kAddSwatchCmdImpl);

}  // namespace hs
