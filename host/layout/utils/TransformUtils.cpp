// Moving and transforming page items (0x2C59) through the translate and transform commands.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ITransformCmdData.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Carries out both moving and transforming by putting the items and one matrix into a command of
// the given class and processing it. The utility's methods differ only in the command class and in
// how they come by the matrix. An empty list succeeds at once without creating a command, so it
// leaves no undo step.
ErrorCode Run(ClassID commandClass, const UIDList& items, const PMMatrix& matrix) {
  if (items.IsEmpty()) return kSuccess;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
  if (!command) return kFailure;
  command->SetItemList(items);
  InterfacePtr<ITransformCmdData>(command, IID_ITRANSFORMCMDDATA)->SetMatrix(matrix);
  return CmdUtils::ProcessCommand(command);
}

class TransformUtils final : public CPMUnknown<ITransformUtils> {
public:
  explicit TransformUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The offset becomes a pure translation matrix, so (10, 5) shifts items by 10 and 5 without
  // scaling or turning them.
  ErrorCode MoveItems(const UIDList& items, const PMPoint& delta, int32, int32) override {
    return Run(kTranslateCmdBoss, items, PMMatrix::Translation(delta.x, delta.y));
  }

  ErrorCode TransformItems(const UIDList& items, int32, int32, const PMMatrix& matrix, int32) override {
    return Run(kTransformCmdBoss, items, matrix);
  }

  bool16 DoesUnitTransformApply(int32) const override { return kTrue; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TransformUtils, kTransformUtilsImpl);

}  // namespace hs
