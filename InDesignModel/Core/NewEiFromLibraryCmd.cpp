/*
 * Announces that frames have arrived, in two steps. Do tells the tag utilities, and DoNotify then
 * files a description of the first frame with the document's data manager and broadcasts the
 * number it got back. Observers receive that number, not the description itself.
 */
#include "InDesignModel/Core/NewEiFromLibraryCmd.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelIDCommandDataLazy.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "host/base/PMString.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"

#include <memory>

HS_REGISTER_IMPLEMENTATION(NewEiFromLibraryCmd, kNewEiFromLibraryCmdImpl);

void NewEiFromLibraryCmd::Do()
{
    GuardEntryPoint("new EI from library command", [] {
        if (const hs::InterfacePtr<IZelTagUtils> utils = hs::InterfacePtr<IZelTagUtils>(QuerySessionTagUtils()))
            utils->NotifyItemsChanged();
    });
}

void NewEiFromLibraryCmd::DoNotify()
{
    GuardEntryPoint("new EI from library notify", [&] {
        const hs::UIDRef document = GetTarget();
        const hs::InterfacePtr<hs::ISubject> subject(document, hs::ISubject::kDefaultIID);
        if (!subject)
            return;
        // The subject, the items and the manager are all checked before AddData, so an entry is
        // not filed when no broadcast can follow.
        const hs::UIDList* items = GetItemList();
        if (!items || items->IsEmpty())
            return;
        const hs::InterfacePtr<IZelIDCommandsDataManager> manager(document, IZelIDCommandsDataManager::kDefaultIID);
        if (!manager)
            return;
        // The first frame stands for the whole list: with three frames, the IDs of the other two
        // are not recorded.
        const KelPageItem first(items->GetRef(0));
        const hs::int32 number =
            manager->AddData(std::make_unique<NewEiFromLibraryCmdData>(document, first.GetEiId(), first.GetEiType(), 0));
        subject->ModelChange(kNewEiFromLibraryCmdBoss, ZelIDCommandDataLazy::kProtocol, this,
                             new ZelIDCommandDataLazy(document, number));
    });
}

hs::PMString* NewEiFromLibraryCmd::CreateName()
{
    // The caller gets null when building the name throws.
    return GuardEntryPoint<hs::PMString*>("new EI from library name", nullptr, [] { return new hs::PMString(kNameKey); });
}
