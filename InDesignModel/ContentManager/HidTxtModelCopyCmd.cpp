/*
 * Duplicates one hidden-text object into the database of a destination story and hands the result
 * back through its own item list. The caller must fill both the item list and the target holder
 * first. The list is emptied early and filled again only when the copy exists and has a
 * hidden-text model. The destination story is only checked, not changed: linking the copy to it is
 * left to the caller.
 */
#include "InDesignModel/ContentManager/HidTxtModelCopyCmd.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/ICopyContext.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/session/ISession.h"
#include "host/text/ITextModel.h"

HS_REGISTER_IMPLEMENTATION(HidTxtModelCopyCmd, kHidTxtModelCopyCmdImpl);

namespace
{

/** Begins the session's copy context (when it has one) and ends it when it goes. */
class CopyContextScope
{
public:
    CopyContextScope(hs::IDataBase* source, hs::IDataBase* target)
        : context_(hs::GetExecutionContextSession(), hs::IID_ICOPYCONTEXT)
    {
        if (context_)
            context_->BeginCopy(source, target);
    }
    // Runs on each way out of the scope, exceptions included, so a begun copy context does not
    // stay open when the copy stops halfway.
    ~CopyContextScope()
    {
        if (context_)
            context_->EndCopy();
    }
    // A copied scope would call EndCopy a second time for a single BeginCopy.
    CopyContextScope(const CopyContextScope&) = delete;
    CopyContextScope& operator=(const CopyContextScope&) = delete;

private:
    hs::InterfacePtr<hs::ICopyContext> context_;
};

} // namespace

void HidTxtModelCopyCmd::SetUpTarget()
{
    GuardEntryPoint("hidden text copy command target", [&] {
        const hs::InterfacePtr<hs::IUIDData> holder(this, IID_IHIDTXTCOPYTARGET);
        hs::IDataBase* destination = holder ? holder->GetDataBase() : nullptr;
        // The item list names the source, but the change happens in the destination, so the
        // destination's root is set as the target.
        if (destination)
            SetTarget(hs::UIDRef(destination, destination->GetRootUID()));
    });
    // Runs even when the holder is empty or the guard caught an exception.
    Command::SetUpTarget();
}

void HidTxtModelCopyCmd::Do()
{
    if (!GuardEntryPoint("hidden text copy command", [&] { CopyObject(); }))
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
}

void HidTxtModelCopyCmd::CopyObject()
{
    const hs::UIDList* items = GetItemList();
    if (!items || items->Length() != 1)
        return;
    const hs::UIDRef source = items->GetRef(0);
    // The source has been read out by now. Clearing the list here keeps an early return below from
    // leaving the source where the caller looks for the copy.
    SetItemList(hs::UIDList(hs::UIDRef()));
    const hs::InterfacePtr<hs::IUIDData> holder(this, IID_IHIDTXTCOPYTARGET);
    if (!hs::InterfacePtr<IHidTxtModel>(source, IHidTxtModel::kDefaultIID) || !holder)
        return;
    hs::IDataBase* destination = holder->GetDataBase();
    if (!destination || !hs::InterfacePtr<hs::ITextModel>(holder->GetRef(), hs::IID_ITEXTMODEL))
        return;

    const CopyContextScope scope(source.GetDataBase(), destination);
    const hs::InterfacePtr<hs::IHostCopyUtils> copier(hs::UtilsBoss::QueryUtils<hs::IHostCopyUtils>());
    const hs::UID copy =
        copier ? copier->CopyObjectIntoDatabase(source.GetDataBase(), source.GetUID(), destination) : hs::kInvalidUID;
    if (copy == hs::kInvalidUID)
        return;
    const hs::InterfacePtr<IHidTxtModel> model(hs::UIDRef(destination, copy), IHidTxtModel::kDefaultIID);
    if (!model)
        return;
    // The flag may have come along as kTrue from the source, while the copy has no thread yet.
    model->SetInStory(hs::kFalse);
    SetItemList(hs::UIDList(hs::UIDRef(destination, copy)));
}

hs::PMString* HidTxtModelCopyCmd::CreateName()
{
    return GuardEntryPoint<hs::PMString*>("hidden text copy command name", nullptr,
                                          [] { return new hs::PMString(kHidTxtModelCopyCmdName); });
}
