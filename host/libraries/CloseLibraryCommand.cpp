// The close-library command: its UID data (0x1004) names the library; the library is saved to
// its file when it changed and closed (it leaves the open-library list and the panel service).
// Nothing of it can be undone.

#include "host/commands/data/IUIDData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/libraries/ILibraryList.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/SessionObjects.h"

namespace hs {

namespace {

class CloseLibraryCommand final : public Command {
public:
  explicit CloseLibraryCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IUIDData> library(this, IID_IUIDDATA);
    InterfacePtr<ILibraryList> list(SessionObjects::Running()->GetApplicationBoss(), IID_ILIBRARYLIST);
    if (!library || !list || !list->Close(library->GetRef())) layout::Refuse("close library: the library is not open or cannot be saved");
  }

  PMString* CreateName() override { return new PMString("Close Library"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CloseLibraryCommand, kCloseLibraryCmdImpl);

}  // namespace hs
