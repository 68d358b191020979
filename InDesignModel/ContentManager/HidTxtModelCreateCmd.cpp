/*
 * Creates a hidden text in three steps that build on each other: the anchor character goes into
 * the story, the host makes the object, and the object's model links itself to the anchor and adds
 * its thread. The new object enters the item list only after the last step, so callers should read
 * the list to learn whether it worked. The global error code is set here only for an exception.
 */
#include "InDesignModel/ContentManager/HidTxtModelCreateCmd.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/commands/INewUIDCmdData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <memory>

HS_REGISTER_IMPLEMENTATION(HidTxtModelCreateCmd, kHidTxtModelCreateCmdImpl);

void HidTxtModelCreateCmd::Do()
{
    if (!GuardEntryPoint("hidden text create command", [&] { Create(); }))
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
}

void HidTxtModelCreateCmd::Create()
{
    const hs::UIDList* items = GetItemList();
    if (!items || items->Length() != 1)
        return;
    // Kept in a member because the next line empties the list that named it.
    story_ = items->GetRef(0);
    SetItemList(hs::UIDList(hs::UIDRef()));
    if (!hs::InterfacePtr<hs::ITextModel>(story_, hs::IID_ITEXTMODEL))
        return;
    const hs::InterfacePtr<hs::IRangeData> position(this, hs::IID_ISOURCERANGEDATA);
    // Missing position data is turned into -1, the value that also stands for no position, so one
    // test covers both.
    const hs::int32 at = position ? position->GetStart() : -1;
    if (at == -1)
        return;

    // The anchor has to exist before the object is linked to it. With at = 5 the new character
    // takes index 5, and InsertIntoStory below receives the same 5.
    const hs::InterfacePtr<hs::ITextModelCmds> commands(story_, hs::IID_ITEXTMODELCMDS);
    const hs::InterfacePtr<hs::ICommand> anchor(
        commands ? commands->InsertCmd(at, std::make_shared<hs::WideString>(std::u16string(1, hs::kTextChar_ZeroWidthNonBreak)))
                 : nullptr);
    if (!anchor || hs::CmdUtils::ProcessCommand(anchor) != hs::kSuccess)
        return;

    const hs::InterfacePtr<hs::ICommand> make(hs::CmdUtils::CreateCommand(hs::kNewUIDCmdBoss));
    const hs::InterfacePtr<hs::INewUIDCmdData> data(make, hs::IID_INEWUIDCMDDATA);
    if (!data)
        return;
    data->Set(story_.GetDataBase(), kHidTxtBoss);
    // The new object is read from the processed command's item list, so an empty list counts as a
    // failure.
    if (hs::CmdUtils::ProcessCommand(make) != hs::kSuccess || !make->GetItemList() || make->GetItemList()->Length() < 1)
        return;
    object_ = make->GetItemList()->GetRef(0);

    const hs::InterfacePtr<IHidTxtModel> model(object_, IHidTxtModel::kDefaultIID);
    if (!model || model->InsertIntoStory(story_.GetUID(), at) != hs::kSuccess)
        return;
    SetItemList(hs::UIDList(object_));
}

hs::PMString* HidTxtModelCreateCmd::CreateName()
{
    return GuardEntryPoint<hs::PMString*>("hidden text create command name", nullptr,
                                          [] { return new hs::PMString(kHidTxtModelCreateCmdName); });
}
