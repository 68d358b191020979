/*
 * Carries a hidden text through delete, undo and copy: the thread's characters wait in held_ as
 * paste data, while the object is known by the UIDRef in the boss's holder. RemoveKeeping or Copy
 * fills held_, Transfer moves it to another database (after a copy it first duplicates the
 * object), and Restore pastes it back. RemoveAndDelete keeps no text and hands the caller a delete
 * command instead. The model is looked up from the holder at each use, so changing the holder
 * redirects the later steps.
 */
#include "InDesignModel/ContentManager/HidTxtMemento.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/ContentManager/HidTxtModelDeleteCmd.h"
#include "InDesignModel/ContentManager/HidTxtStoryAccess.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/text/ITextStoryThreadDict.h"
#include "host/text/PasteData.h"
#include "host/text/PasteDataXRefContext.h"

HS_REGISTER_IMPLEMENTATION(HidTxtMemento, kHidTxtMementoImpl);

hs::UID HidTxtMemento::GetOwnedItemUID() const
{
    return GuardEntryPoint<hs::UID>("hidden text memento GetOwnedItemUID", hs::kInvalidUID,
                                    [&] { return GetOwnedItemRef().GetUID(); });
}

hs::ErrorCode HidTxtMemento::RemoveAndDelete(std::vector<hs::InterfacePtr<hs::ICommand>>& commands)
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento RemoveAndDelete", hs::kFailure, [&] {
        // The returned code speaks only for the text removal. The delete command is appended
        // unprocessed, and a null one is left out of the list.
        const hs::ErrorCode code = RemoveThreadText(hs::kFalse);
        if (hs::ICommand* command = CreateDeleteCommand())
            commands.emplace_back(command);
        return code;
    });
}

hs::ErrorCode HidTxtMemento::RemoveKeeping()
{
    // Needs no guard of its own, because RemoveThreadText does all its work inside one.
    return RemoveThreadText(hs::kTrue);
}

hs::ErrorCode HidTxtMemento::Copy()
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento Copy", hs::kFailure, [&] { return DoCopy(); });
}

hs::ErrorCode HidTxtMemento::DoCopy()
{
    const hs::InterfacePtr<IHidTxtModel> model = QueryModel();
    hs::int32 start = 0;
    hs::int32 length = 0;
    // Without a model or a thread span the copy stops here, before held_ or copyPending_ changes.
    if (!model || !model->GetThreadSpan(&start, &length))
        return hs::kFailure;
    const hs::InterfacePtr<hs::ITextModel> text(model->QueryTextModel());
    if (!text)
        return hs::kFailure;
    const hs::ErrorCode code = text->CopyRange(start, length, held_);
    // The destination is not known until Transfer receives its context, so the object's own copy
    // waits behind this flag.
    copyPending_ = hs::kTrue;
    return code;
}

hs::ErrorCode HidTxtMemento::Transfer(hs::PasteDataXRefContext& context)
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento Transfer", hs::kFailure,
                                          [&] { return DoTransfer(context); });
}

hs::ErrorCode HidTxtMemento::DoTransfer(hs::PasteDataXRefContext& context)
{
    const hs::UIDRef destination = context.GetDestination();
    // Entered on the first Transfer after a Copy. A memento filled by RemoveKeeping alone skips
    // it, and its holder goes on naming the same object.
    if (copyPending_) {
        const hs::UIDRef item = GetOwnedItemRef();
        hs::UID copy = hs::kInvalidUID;
        CopyObjectTo(copy, item, destination);
        // Recorded before held_ is transferred with the same context, so the pair of old and new
        // UID is already there when the text moves.
        context.AddMapping(item.GetUID(), copy);
        // From here on QueryModel, and with it Restore, works on the duplicate instead of the
        // source.
        SetOwnedItemRef(hs::UIDRef(destination.GetDataBase(), copy));
        copyPending_ = hs::kFalse;
    }
    return held_ ? held_->TransferTo(context) : hs::kFailure;
}

hs::ErrorCode HidTxtMemento::Restore()
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento Restore", hs::kFailure, [&] { return DoRestore(); });
}

hs::ErrorCode HidTxtMemento::DoRestore()
{
    const hs::InterfacePtr<IHidTxtModel> model = QueryModel();
    const hs::InterfacePtr<hs::ITextModel> text(model ? model->QueryTextModel() : nullptr);
    const hs::InterfacePtr<hs::ITextStoryThreadDictRegister> dictionaries = hidtxt::DictionaryRegisterOf(text.get());
    if (!dictionaries)
        return hs::kFailure;
    // Has to come before the paste: the paste position is the start of this dictionary's thread
    // range. HidTxtModel::DoInsertIntoStory keeps the same order.
    dictionaries->AddDictionary(GetOwnedItemUID());
    if (!held_)
        return hs::kFailure;
    const hs::InterfacePtr<hs::ITextStoryThreadDict> dictionary(model, hs::IID_ITEXTSTORYTHREADDICT);
    if (!dictionary)
        return hs::kFailure;
    const hs::ErrorCode code = text->Paste(dictionary->GetThreadRange().Start(), held_);
    if (code != hs::kSuccess)
        return code;
    // Reached only after a successful paste. With held_ empty, a second Restore answers kFailure
    // instead of pasting the thread twice.
    held_.reset();
    model->SetInStory(hs::kTrue);
    return hs::kSuccess;
}

hs::ErrorCode HidTxtMemento::RemoveThreadText(hs::bool16 keep)
{
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento RemoveThreadText", hs::kFailure, [&] {
        const hs::InterfacePtr<IHidTxtModel> model = QueryModel();
        // A null model gives a null text, so the one check below covers both and model can be used
        // after it.
        const hs::InterfacePtr<hs::ITextModel> text(model ? model->QueryTextModel() : nullptr);
        if (!text)
            return hs::kFailure;
        model->SetInStory(hs::kFalse);
        hs::int32 start = 0;
        hs::int32 length = 0;
        // A thread without a span is no error: there is no text to delete, but the dictionary is
        // still taken out of the register.
        if (model->GetThreadSpan(&start, &length)) {
            const hs::ErrorCode code = text->DeleteRange(start, length, keep ? &held_ : nullptr);
            if (code != hs::kSuccess)
                return code;
        }
        if (const hs::InterfacePtr<hs::ITextStoryThreadDictRegister> dictionaries = hidtxt::DictionaryRegisterOf(text.get()))
            dictionaries->RemoveDictionary(GetOwnedItemUID());
        return hs::kSuccess;
    });
}

hs::ICommand* HidTxtMemento::CreateDeleteCommand() const
{
    return GuardEntryPoint<hs::ICommand*>("hidden text memento CreateDeleteCommand", nullptr,
                                          [&] { return HidTxtModelDeleteCmd::CreateFor(GetOwnedItemRef()); });
}

hs::ErrorCode HidTxtMemento::CopyObjectTo(hs::UID& copy, const hs::UIDRef& source, const hs::UIDRef& destination) const
{
    // Set outside the guard, so the caller reads kInvalidUID after an early return as well as
    // after an exception.
    copy = hs::kInvalidUID;
    return GuardEntryPoint<hs::ErrorCode>("hidden text memento CopyObjectTo", hs::kFailure, [&] {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kHidTxtModelCopyCmdBoss));
        const hs::InterfacePtr<hs::IUIDData> target(command, IID_IHIDTXTCOPYTARGET);
        if (!command || !target)
            return hs::kFailure;
        command->SetItemList(hs::UIDList(source));
        target->Set(destination);
        const hs::ErrorCode code = hs::CmdUtils::ProcessCommand(command);
        // The item list changes its meaning: it names the source before processing and the copy
        // afterwards, so it has to be fetched again here.
        const hs::UIDList* items = command->GetItemList();
        if (code == hs::kSuccess && items && items->Length() > 0)
            copy = (*items)[0];
        return code;
    });
}

void HidTxtMemento::SetOwnedItemRef(const hs::UIDRef& item)
{
    GuardEntryPoint("hidden text memento SetOwnedItemRef", [&] {
        if (const hs::InterfacePtr<hs::IUIDData> holder(this, IID_IHIDTXTOWNEDITEMREF); holder)
            holder->Set(item);
    });
}

hs::UIDRef HidTxtMemento::GetOwnedItemRef() const
{
    const hs::InterfacePtr<hs::IUIDData> holder(this, IID_IHIDTXTOWNEDITEMREF);
    return holder ? holder->GetRef() : hs::UIDRef();
}

hs::InterfacePtr<IHidTxtModel> HidTxtMemento::QueryModel() const
{
    const hs::UIDRef item = GetOwnedItemRef();
    // An unset holder gives a null model, which DoCopy and RemoveThreadText answer with kFailure.
    if (!item.GetDataBase() || item.GetUID() == hs::kInvalidUID)
        return hs::InterfacePtr<IHidTxtModel>();
    return hs::InterfacePtr<IHidTxtModel>(item, IHidTxtModel::kDefaultIID);
}
