// Making rectangular graphic frames (0x2C39) through the new-frame command.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/INewFrameCmdData.h"
#include "host/layout/utils/IPathUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Makes a frame by running the new-frame command and reading the new UID back from the command's
// item list. Each failure along the way ends in kInvalidUID.
class PathUtils final : public CPMUnknown<IPathUtils> {
public:
  explicit PathUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID CreateRectangleFrame(const UIDRef& parent, const PMRect& bounds, int32, bool16, int32, int32) override {
    // Only the database is required, so a parent with UID 0 passes.
    if (!parent.GetDataBase()) return kInvalidUID;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewFrameCmdBoss));
    if (!command) return kInvalidUID;
    // The list starts with just the database; the parent travels in the command data instead.
    command->SetItemList(UIDList(parent.GetDataBase()));
    InterfacePtr<INewFrameCmdData>(command, IID_INEWFRAMECMDDATA)->Set(parent, bounds);
    if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
    const UIDList* made = command->GetItemList();
    // Exactly one item is expected after processing; any other count is answered as a failure.
    return made && made->Length() == 1 ? made->At(0) : kInvalidUID;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PathUtils, kPathUtilsImpl);

}  // namespace hs
