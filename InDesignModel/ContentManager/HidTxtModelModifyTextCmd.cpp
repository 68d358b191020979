/*
 * Replaces the characters of a hidden text's thread but keeps the thread's closing paragraph
 * return. The span is asked of the model on each run, and the edit goes through the story's own
 * text commands.
 */
#include "InDesignModel/ContentManager/HidTxtModelModifyTextCmd.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IWideStringData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

HS_REGISTER_IMPLEMENTATION(HidTxtModelModifyTextCmd, kHidTxtModelModifyTextCmdImpl);

void HidTxtModelModifyTextCmd::Do()
{
    if (!GuardEntryPoint("hidden text modify-text command", [&] { Modify(); }))
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
}

void HidTxtModelModifyTextCmd::Modify()
{
    const hs::UIDList* items = GetItemList();
    if (!items || items->Length() != 1)
        return;
    target_ = items->GetRef(0);
    const hs::InterfacePtr<IHidTxtModel> model(target_, IHidTxtModel::kDefaultIID);
    const hs::InterfacePtr<hs::IWideStringData> data(this, hs::IID_IWIDESTRINGDATA);
    // Missing data and a null string both stop the command, while an empty string is not null and
    // goes on to the edit.
    const std::shared_ptr<hs::WideString> text = data ? data->Get() : nullptr;
    if (!model || !text)
        return;
    hs::int32 start = -1;
    hs::int32 length = 0;
    if (!model->GetThreadSpan(&start, &length) || start == -1 || length < 1)
        return;
    const hs::InterfacePtr<hs::ITextModel> story(model->QueryTextModel());
    const hs::InterfacePtr<hs::ITextModelCmds> commands(story, hs::IID_ITEXTMODELCMDS);
    if (!commands)
        return;
    // The last character is the return that ends the thread and must stay. A thread "abc\r" at 40
    // has length 4, so 3 characters from 40 are replaced. An empty thread "\r" has length 1 and
    // nothing to replace, so the text is inserted at 40, before the return.
    const hs::InterfacePtr<hs::ICommand> edit(length > 1 ? commands->ReplaceCmd(start, length - 1, text, hs::kTrue)
                                                         : commands->InsertCmd(start, text));
    if (edit)
        hs::CmdUtils::ProcessCommand(edit);
}

hs::PMString* HidTxtModelModifyTextCmd::CreateName()
{
    return GuardEntryPoint<hs::PMString*>("hidden text modify-text command name", nullptr,
                                          [] { return new hs::PMString(kHidTxtModelModifyTextCmdName); });
}
