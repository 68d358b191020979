// The document commands (0x16309) on the utilities boss.

#include "host/commands/CmdUtils.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IDocumentCommands.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/base/MainThread.h"

namespace hs {

namespace {

// Forwards to the running DocumentManager and returns its error codes unchanged. The unnamed
// integer arguments are ignored.
class DocumentCommands final : public CPMUnknown<IDocumentCommands> {
public:
  explicit DocumentCommands(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The new document comes back through the pointer, which is handed to the manager as it is; any
  // withView other than kFalse asks for a view.
  ErrorCode Open(UIDRef* document, const IDFile& file, int32, int32, int32, bool16 withView, int32) override {
    return Documents().Open(file, withView != kFalse, document);
  }
  ErrorCode Save(const UIDRef& document, int32) override { return Documents().Save(document); }
  ErrorCode SaveTo(const UIDRef& document, const IDFile& file, int32) override { return Documents().SaveTo(document, file); }
  // Unlike Save and SaveTo, this just returns a new command and does not run it here.
  ICommand* CreateSaveAsCommand() override { return CmdUtils::CreateCommand(kSaveAsCmdBoss); }

private:
  static DocumentManager& Documents() { return *DocumentManager::Running(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentCommands, kDocumentCommandsImpl);

}  // namespace hs
