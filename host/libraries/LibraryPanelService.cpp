// The library panel service (0x9801): one panel entry per open library, in the open-library
// list's order, and the command that closes an entry's library.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/libraries/ILibraryList.h"
#include "host/libraries/ILibraryPanelService.h"
#include "host/libraries/ILibraryReference.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/SessionObjects.h"

namespace hs {

namespace {

// Builds panel entries on demand from the application's open-library list and keeps no state of
// its own. QueryNthPanel wraps the nth library in a new entry object, and
// CreateCloseLibraryCommand later takes such an entry and reads the library back from it. The
// close command is only prepared here; the caller has to process it.
class LibraryPanelService final : public CPMUnknown<ILibraryPanelService> {
public:
  explicit LibraryPanelService(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetPanelCount() const override {
    InterfacePtr<ILibraryList> list = List();
    return list ? list->GetLibraryCount() : 0;
  }

  IPMUnknown* QueryNthPanel(int32 n) const override {
    InterfacePtr<ILibraryList> list = List();
    // A missing list and an index without a library both end as a null reference, so no entry is
    // created for them.
    const UIDRef library = list ? list->GetNthLibrary(n) : UIDRef();
    if (library.IsNull()) return nullptr;
    InterfacePtr<ILibraryReference> entry(CreateObject2<ILibraryReference>(kLibraryPanelEntryBoss));
    if (entry) entry->SetLibraryRef(library);
    // Gives up the smart pointer's hold without releasing, so the caller owns the reference and
    // must release it.
    return entry.forget();
  }

  ICommand* CreateCloseLibraryCommand(IPMUnknown* entry) const override {
    InterfacePtr<ILibraryReference> reference(entry, IID_ILIBRARYREFERENCE);
    // Rejects objects that carry no library reference as well as entries whose library was never
    // set.
    if (!reference || reference->GetLibraryRef().IsNull()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCloseLibraryCmdBoss));
    if (!command) return nullptr;
    command->SetTarget(ICommand::kSessionWorkspaceTarget);
    // The library travels as command data, because the command's target is the session workspace.
    InterfacePtr<IUIDData>(command, IID_IUIDDATA)->Set(reference->GetLibraryRef());
    return command.forget();
  }

private:
  // Looked up afresh on each call, so counts and indexes follow the list as it is now.
  static InterfacePtr<ILibraryList> List() { return InterfacePtr<ILibraryList>(SessionObjects::Running()->GetApplicationBoss(), IID_ILIBRARYLIST); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LibraryPanelService, kLibraryPanelServiceImpl);

}  // namespace hs
