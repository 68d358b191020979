/*
 * Deletes a hidden-text object through the host's delete-UIDs command once the single item has
 * proved to be one. CreateFor only prepares such a command, as HidTxtMemento needs it, and leaves
 * the processing to whoever receives it.
 */
#include "InDesignModel/ContentManager/HidTxtModelDeleteCmd.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

HS_REGISTER_IMPLEMENTATION(HidTxtModelDeleteCmd, kHidTxtModelDeleteCmdImpl);

hs::ICommand* HidTxtModelDeleteCmd::CreateFor(const hs::UIDRef& object)
{
    hs::ICommand* command = hs::CmdUtils::CreateCommand(kHidTxtModelDeleteCmdBoss);
    if (command)
        command->SetItemList(hs::UIDList(object));
    return command;
}

void HidTxtModelDeleteCmd::Do()
{
    const bool ran = GuardEntryPoint("hidden text delete command", [&] {
        const hs::UIDList* items = GetItemList();
        if (!items || items->Length() != 1)
            return;
        target_ = items->GetRef(0);
        // Keeps a wrong UID from being deleted: an object without this interface ends the command
        // with nothing changed.
        if (!hs::InterfacePtr<IHidTxtModel>(target_, IHidTxtModel::kDefaultIID))
            return;
        const hs::InterfacePtr<hs::ICommand> remove(hs::CmdUtils::CreateCommand(hs::kDeleteUIDsCmdBoss));
        if (!remove)
            return;
        remove->SetItemList(hs::UIDList(target_));
        hs::CmdUtils::ProcessCommand(remove);
    });
    // Only an exception caught by the guard sets the error code here. A wrong item count or type
    // returns quietly and counts as having run.
    if (!ran)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
}

hs::PMString* HidTxtModelDeleteCmd::CreateName()
{
    return GuardEntryPoint<hs::PMString*>("hidden text delete command name", nullptr,
                                          [] { return new hs::PMString(kHidTxtModelDeleteCmdName); });
}
