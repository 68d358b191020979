/*
 * Hands fn to the inert command through a shared slot that is filled only while the command is
 * processed.
 */
#include "host/testing/RunInsideCommand.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/detail/InertCommand.h"

namespace hs {

ErrorCode RunInsideCommand(ClassID commandClass, const UIDList& items, std::function<void()> fn) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
  if (!command) return kFailure;
  command->SetItemList(items);
  scrap::InsideRun() = std::move(fn);
  const ErrorCode result = CmdUtils::ProcessCommand(command);
  // Emptied so that a later command cannot run a stale fn whose captures may be gone.
  scrap::InsideRun() = nullptr;
  return result;
}

}  // namespace hs
