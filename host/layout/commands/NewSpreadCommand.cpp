// The new-spread command (0x505): adds the spreads its data (0x516) asks for to the document, each
// with its pages of the data's page size (the document's page size when the data gives none), at
// the data's position (-1: at the end); afterwards its item list holds the new spreads. The int
// data 0x530 is accepted as the host takes it.

#include "host/documents/IDocumentSetupPrefs.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/INewSpreadCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

class NewSpreadCommand final : public Command {
public:
  explicit NewSpreadCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<INewSpreadCmdData> data(this, IID_INEWSPREADCMDDATA);
    const INewSpreadCmdData::Values values = data ? data->Get() : INewSpreadCmdData::Values();
    IDataBase* db = values.document.GetDataBase();
    InterfacePtr<IDocumentSetupPrefs> setup(layout::DocumentOf(db), IID_IDOCUMENTSETUPPREFS);
    if (!db || !setup) {
      layout::Refuse("new spread: no document");
      return;
    }
    PMPoint size = values.pageSize;
    if (size.x <= 0 || size.y <= 0) size = {setup->GetPageWidth(), setup->GetPageHeight()};
    UIDList spreads(db);
    for (int32 i = 0; i < std::max(values.spreadCount, 1); ++i) {
      const int32 index = values.position < 0 ? -1 : values.position + i;
      spreads.Append(layout::AddSpread(db, std::max(values.pagesPerSpread, 1), size.x, size.y, false, index));
    }
    SetItemList(spreads);
  }

  PMString* CreateName() override { return new PMString("New Spread"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewSpreadCommand, kNewSpreadCmdImpl);

}  // namespace hs
