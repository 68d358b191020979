/*
 * Copies and pastes editorial items through the host's scrap and keeps the session's registry of
 * document records. CopyEi widens the selection to the frames of the EIs in it and notes the
 * selection's centre in copyCentre_; PasteEi moves the pasted items onto that centre, gives them
 * new identities and asks for a new EI for each old EI id found among them. The registry holds
 * plain pointers, so a record must be out of it before it is deleted.
 */
#include "InDesignModel/ContentManager/ZelModelUtils.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/DocObserverSuspension.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZelMergingScope.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/utils/IBoundsUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"

#include <map>
#include <set>
#include <vector>

HS_REGISTER_IMPLEMENTATION(ZelModelUtils, kZelModelUtilsImpl);

namespace
{


// An item without an EI, or with an EI type up to and including kHighestPageEiType, is left out:
// copying does not collect its EI and pasting creates none for it.
bool TravelsAsNewEi(const KelPageItem& item)
{
    return item.GetEiId() != 0 && item.GetEiType() > kHighestPageEiType;
}

// The items of the active selection's item suite; false without a selection or suite.
bool GetLayoutSelection(const hs::IScrapUtils& scrap, hs::UIDList& items)
{
    const hs::InterfacePtr<hs::IPMUnknown> selection(scrap.QueryActiveSelection());
    const hs::InterfacePtr<IKelItemSuite> suite(selection.get(), IKelItemSuite::kDefaultIID);
    if (!suite)
        return false;
    suite->GetSelectedItems(items);
    return true;
}

// The frames of the EIs, a grouped frame as its outermost group, each once, without the items
// whose parent is listed too.
hs::UIDList CollectCopiedItems(const KelDocument& document, const std::set<int>& eiIds)
{
    std::vector<KelPageItem> frames;
    document.GetEiFrames(eiIds, frames, true, false);
    hs::UIDList candidates(document.GetUIDRef().GetDataBase());
    for (const KelPageItem& frame : frames) {
        // Two frames in one group yield the same group UID, which Contains lets in once; a frame
        // outside a group stands for itself.
        ZiPageItem group;
        const hs::UID uid = frame.GetParentGroup(&group, true) ? group.GetUIDRef().GetUID() : frame.GetUIDRef().GetUID();
        if (!candidates.Contains(uid))
            candidates.Append(uid);
    }
    hs::UIDList items(candidates.GetDataBase());
    // A child goes along inside its parent, so an item is dropped when its parent is a candidate
    // too.
    for (const hs::UID uid : candidates.GetUIDs())
        if (!candidates.Contains(GetParentRef(hs::UIDRef(candidates.GetDataBase(), uid)).GetUID()))
            items.Append(uid);
    return items;
}

// Unlocks the item, gives it a new box id and, for a frame of an EI that travels as a new EI, adds
// it to the group of its EI.
void PreparePastedItem(KelPageItem item, std::map<std::int32_t, std::vector<KelPageItem>>& eiGroups)
{
    item.SetPositionLocked(false);
    item.SetEditLocked(false);
    item.AssignNewBoxId();
    // The key is the EI id the item brought along from its source, so frames that shared an EI
    // stay together.
    if (TravelsAsNewEi(item))
        eiGroups[item.GetEiId()].push_back(item);
}

} // namespace

ZelModelUtils::ZelModelUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

void ZelModelUtils::CopyEi()
{
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    if (!scrap)
        return;
    if (const hs::InterfacePtr<hs::IPMUnknown> controller(scrap->QueryScrapController()); !controller)
        return;
    std::vector<KelPageItem> selected;
    document.GetSelectedPageItems(selected, true, false);
    std::set<int> eiIds;
    for (const KelPageItem& item : selected)
        if (TravelsAsNewEi(item))
            eiIds.insert(item.GetEiId());
    if (!eiIds.empty()) {
        const hs::UIDList items = CollectCopiedItems(document, eiIds);
        if (!items.IsEmpty())
            scrap->CopyToScrap(items);
    }
    // Measures the whole selection, not just the copied items, and runs even when no EI was found
    // to copy.
    RecordCopyCentre();
}

void ZelModelUtils::RecordCopyCentre()
{
    const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    const hs::InterfacePtr<hs::IBoundsUtils> bounds(hs::UtilsBoss::QueryUtils<hs::IBoundsUtils>());
    hs::UIDList items;
    // Without a selection the former centre stays in place, and later pastes still go there.
    if (!scrap || !bounds || !GetLayoutSelection(*scrap, items))
        return;
    copyCentre_ = bounds->GetPasteboardBounds(items).GetCenter();
}

// Only into a system document. The database observer stays locked, the document observer off and
// the merging flag set until the end, however the paste ends; a failed EI creation leaves its
// frames pasted with new box ids and no EI.
void ZelModelUtils::PasteEi()
{
    KelDocument document;
    if (!document.UseActiveDocument() || document.GetDocumentId() == 0)
        return;
    // These three are undone in reverse order on each way out, so the database observer is the
    // last to be released.
    const ZelDBObserverLocker lock;
    const DocObserverSuspension observer(document.GetUIDRef());
    const ZelMergingScope merging;

    const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    if (!scrap || scrap->CanPaste() == hs::kFalse)
        return;
    hs::UIDList pasted;
    if (scrap->PasteIntoActiveContext(&pasted) != hs::kSuccess)
        return;
    hs::UIDList items;
    // What follows works on the selection as it stands after the paste; without one the list stays
    // empty and the remaining steps have nothing to do.
    GetLayoutSelection(*scrap, items);
    MovePastedItemsToCopyCentre(items);

    std::map<std::int32_t, std::vector<KelPageItem>> eiGroups;
    for (hs::int32 i = 0; i < items.Length(); ++i) {
        const KelPageItem item(items.GetRef(i));
        PreparePastedItem(item, eiGroups);
        // An item inside a pasted group has its own locks, box id and EI id, so the children are
        // prepared as well.
        std::vector<ZiPageItem> below;
        item.GetChildren(below, true);
        for (const ZiPageItem& child : below)
            PreparePastedItem(KelPageItem(child), eiGroups);
    }
    // If frames of EIs 5 and 8 were pasted together, the map has two entries and two EIs are
    // requested, whose frames do not mix.
    for (const auto& [eiId, frames] : eiGroups) {
        std::vector<KelPageItem> expanded;
        ExpandFrameList(frames, expanded, 1);
        hs::UIDList list(document.GetUIDRef().GetDataBase());
        for (KelPageItem& frame : expanded) {
            frame.AssignNewBoxId();
            list.Append(frame.GetUIDRef().GetUID());
        }
        CreateEiFromFrames(document.GetUIDRef(), list, 1, 0, 0);
    }
}

void ZelModelUtils::MovePastedItemsToCopyCentre(const hs::UIDList& items) const
{
    const hs::InterfacePtr<hs::IBoundsUtils> bounds(hs::UtilsBoss::QueryUtils<hs::IBoundsUtils>());
    const hs::InterfacePtr<hs::ITransformUtils> transform(hs::UtilsBoss::QueryUtils<hs::ITransformUtils>());
    if (items.IsEmpty() || !bounds || !transform)
        return;
    const hs::PMPoint centre = bounds->GetPasteboardBounds(items).GetCenter();
    // MoveItems gets an offset, not a target: with a copy centre of (100, 200) and a paste centre
    // of (130, 180) the items move by (-30, 20).
    transform->MoveItems(items, hs::PMPoint{copyCentre_.x - centre.x, copyCentre_.y - centre.y});
}

void ZelModelUtils::SetPlaceMode(hs::int32 mode)
{
    ZelDPlaceProcessor::GetInstance().SetMode(mode);
}

hs::int32 ZelModelUtils::GetPlaceMode() const
{
    return ZelDPlaceProcessor::GetInstance().GetMode();
}

VyZiDocData* ZelModelUtils::GetDocData(const hs::UIDRef& document)
{
    const hs::uint64 key = VyZiDocData::RegistryKey(document);
    if (const auto known = docData_.find(key); known != docData_.end()) {
        known->second->AddRef();
        return known->second;
    }
    // The reference a new record starts with goes to the caller, which is why AddRef is called
    // only for a known record.
    auto* record = new VyZiDocData(document);
    docData_[key] = record;
    return record;
}

void ZelModelUtils::RemoveDocData(hs::uint64 documentKey)
{
    // An unknown key is ignored, and erasing does not touch the record itself.
    docData_.erase(documentKey);
}
