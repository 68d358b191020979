// The document observer's handling of a frame that brings an editorial item from elsewhere: on
// the command's first delivery the frames become a new EI or join the user's target EI; after an
// undo that is taken back, after a redo it is made again.

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "host/base/PMString.h"
#include "host/commands/ErrorUtils.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCDeleteObjects.h"
#include "common/VyTextUtils.h"

namespace {

// The privilege of creating EIs.
constexpr int kCreateEiPrivilege = 52;

// Refuses the user's command with the translated message.
void RefuseNewEi(const wchar_t* message)
{
    // This sets the global error and returns normally, so a caller has to return by itself right
    // after it.
    const hs::PMString text(Utf16ToUtf8(Translate(message)));
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure, &text);
}


void NotifyNewEiContentsReloaded()
{
    if (const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>()); contents)
        contents->NotifyContentsReloaded();
}

void NotifyNewEiContentChanged(std::int32_t eiId)
{
    if (const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>()); contents)
        contents->NotifyEiContentChanged(eiId);
}

} // namespace

// The EI type decides the outcome: with flag 3 the frames get an EI of their own, otherwise with
// flag 4 they join the target EI, and an unknown type or one with neither flag is refused. Flag 3
// is tested first, so a type with both flags creates.
void KelDocObserver::NewEiFirstDelivery(NewEiFromLibraryCmdData& data)
{
    ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
    // The list has to be fetched before it is removed from the processor; data keeps it because
    // NewEiRedone needs the frames again. Both calls precede the checks, so they also run for a
    // refused element.
    const hs::UIDList items = processor.GetPlacedFrames(data.GetDocument(), data.GetEiId());
    processor.RemovePlacedFrames(data.GetDocument(), data.GetEiId());
    data.SetItems(items);
    data.SetHandled(true);

    const std::map<int, ZelEIClassData>& types = ZelGlobalData::GetInstance().GetEITypes(false);
    const auto type = types.find(data.GetEiType());
    if (type == types.end()) {
        RefuseNewEi(L"This element is not properly configured.");
        return;
    }
    if (type->second.GetFlag3()) {
        // The privilege is asked only on this path; joining an existing EI does not need it here.
        const KelDocument document(data.GetDocument());
        if (!ZelPrivileges::GetInstance().HasPrivilege(kCreateEiPrivilege, document.GetCeId(),
                                                       document.GetPrivilegeScopeId())) {
            RefuseNewEi(L"You do not have permission to create eis");
            return;
        }
        data.SetResultEiId(processor.CreateEiFromPlacedFrames(data.GetEiId(), items, 0));
        NotifyNewEiContentsReloaded();
        return;
    }
    if (!type->second.GetFlag4()) {
        RefuseNewEi(L"This element is not properly configured.");
        return;
    }
    // The mode doubles as the target's EI id: with 57 the frames join EI 57, with 0 there is no
    // target, and -1 reports boxes of several EIs. The test for -1 has to come first, because -1
    // is also below 1 and would get the other message.
    const int target = processor.GetMode();
    if (target == -1) {
        RefuseNewEi(L"You have selected boxes of more than one ei. Select boxes of one ei only.");
        return;
    }
    if (target < 1) {
        RefuseNewEi(L"This element is additional to another. Select a target element's box before.");
        return;
    }
    // A failed question never counts as the same type.
    const std::optional<int> arrivingType = FindServerEiTypeValue(data.GetEiId());
    const std::optional<int> targetType = FindServerEiTypeValue(target);
    if (!arrivingType || !targetType || *arrivingType != *targetType) {
        RefuseNewEi(L"This element is not compatible with the selected element.");
        return;
    }
    // Both values are stored before CopyEiContent, whose only argument is data; NewEiUndone and
    // NewEiRedone later branch on the flag and use the id.
    data.SetResultEiId(target);
    data.SetJoinedExisting(true);
    processor.CopyEiContent(data);
    NotifyNewEiContentChanged(target);
}

void KelDocObserver::NewEiUndone(NewEiFromLibraryCmdData& data)
{
    // Frames still waiting are dropped in every case; without the handled flag no first delivery
    // took place, so there is nothing more to take back.
    ZelDPlaceProcessor::GetInstance().RemovePlacedFrames(data.GetDocument(), data.GetEiId());
    if (!data.IsHandled())
        return;
    if (data.IsJoinedExisting()) {
        // The target EI was there before the command, so only the nodes recorded in data are
        // removed from it.
        if (const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
            manager)
            manager->RemoveEiNodes(data.GetResultEiId(), data.GetNodeIds());
        NotifyNewEiContentChanged(data.GetResultEiId());
        return;
    }
    {
        ZelServerCall call;
        SCDeleteObjects command;
        command.SetIntParam0(kSObjectTypeEditorialItem);
        command.AddIntParam1(data.GetResultEiId());
        command.SetBoolParam2(true);
        call.Execute(command, nullptr, false);
    }
    NotifyNewEiContentsReloaded();
}

void KelDocObserver::NewEiRedone(NewEiFromLibraryCmdData& data)
{
    if (data.IsJoinedExisting()) {
        if (const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
            manager)
            if (KelXMLContent* content = manager->GetEiContent(data.GetResultEiId())) {
                // GetEiContent hands over a reference that has to be released here, once
                // LoadContent has used it.
                data.LoadContent(*content);
                content->Release();
            }
        NotifyNewEiContentChanged(data.GetResultEiId());
        return;
    }
    // The frames come from data, since the processor's list was removed at the first delivery. The
    // stored result id goes in where that delivery passed 0.
    ZelDPlaceProcessor::GetInstance().CreateEiFromPlacedFrames(data.GetEiId(), data.GetItems(), data.GetResultEiId());
    NotifyNewEiContentsReloaded();
}
