// Fitting placed content to its frame (0x2C56): both run the fit-content command.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IFrameContentUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Turns both fitting operations into one command that differs only in a boolean: true fits the
// content to the frame, false resets it. Run creates the command, fills in the frames and the
// flag, then processes it at once.
class FrameContentUtils final : public CPMUnknown<IFrameContentUtils> {
public:
  explicit FrameContentUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode FitContentToFrame(const UIDList& frames) override { return Run(frames, kTrue); }
  ErrorCode ResetContent(const UIDList& frames) override { return Run(frames, kFalse); }

private:
  static ErrorCode Run(const UIDList& frames, bool16 fit) {
    // An empty list counts as success, and no command is created or run.
    if (frames.IsEmpty()) return kSuccess;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kFitContentCmdBoss));
    if (!command) return kFailure;
    command->SetItemList(frames);
    InterfacePtr<IBoolData>(command, IID_IBOOLDATA)->Set(fit);
    // The command's own error code goes back to the caller unchanged.
    return CmdUtils::ProcessCommand(command);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FrameContentUtils, kFrameContentUtilsImpl);

}  // namespace hs
