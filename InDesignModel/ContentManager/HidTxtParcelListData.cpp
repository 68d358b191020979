/*
 * Answers questions about a hidden text's place and parcels by asking the other interfaces of the
 * same object. The story comes from IHidTxtModel, start and span from the thread, and the parcel
 * answers from IParcelList. Nothing is cached, so each call reads the current state. The
 * navigation methods are written for a list of any length, although the hidden text's own list has
 * no parcels, and they report a position through the optional index even when they return the
 * invalid key.
 */
#include "InDesignModel/ContentManager/HidTxtParcelListData.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IParcelList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStoryThread.h"

HS_REGISTER_IMPLEMENTATION(HidTxtParcelListData, kHidTxtParcelListDataImpl);

namespace
{

/** Sets the out index when the caller asked for it. */
void Give(hs::int32* index, hs::int32 value)
{
    if (index)
        *index = value;
}

} // namespace

hs::UID HidTxtParcelListData::GetTextModelUID() const
{
    return GuardEntryPoint<hs::UID>("hidden text parcel data GetTextModelUID", hs::kInvalidUID, [&] {
        // The interface is queried on this same object. The story pointer is held only long enough
        // to read its UID, and a missing model or story gives kInvalidUID.
        const hs::InterfacePtr<IHidTxtModel> model(this, IHidTxtModel::kDefaultIID);
        const hs::InterfacePtr<hs::ITextModel> text(model ? model->QueryTextModel() : nullptr);
        return text ? hs::GetUIDRef(text.get()).GetUID() : hs::kInvalidUID;
    });
}

hs::ITextStoryThread* HidTxtParcelListData::QueryStoryThread() const
{
    return GuardEntryPoint<hs::ITextStoryThread*>("hidden text parcel data QueryStoryThread", nullptr, [&] {
        // The reference from QueryInterface passes to the caller, which has to release it.
        // GetTextStart and GetTextSpan do so through InterfacePtr.
        return static_cast<hs::ITextStoryThread*>(QueryInterface(hs::IID_ITEXTSTORYTHREAD));
    });
}

hs::int32 HidTxtParcelListData::GetTextStart() const
{
    // Without a thread the start is -1, while GetTextSpan answers 0, so start 0 remains a real
    // position.
    return GuardEntryPoint<hs::int32>("hidden text parcel data GetTextStart", -1, [&] {
        const hs::InterfacePtr<hs::ITextStoryThread> thread(QueryStoryThread());
        return thread ? thread->GetTextStart() : -1;
    });
}

hs::int32 HidTxtParcelListData::GetTextSpan() const
{
    return GuardEntryPoint<hs::int32>("hidden text parcel data GetTextSpan", 0, [&] {
        const hs::InterfacePtr<hs::ITextStoryThread> thread(QueryStoryThread());
        return thread ? thread->GetTextSpan() : 0;
    });
}

hs::ParcelKey HidTxtParcelListData::GetFirstParcel(hs::int32* index) const
{
    // Set ahead of the guard, so the caller reads -1 even when the guarded body does not finish.
    Give(index, -1);
    return GuardEntryPoint<hs::ParcelKey>("hidden text parcel data GetFirstParcel", hs::ParcelKey(), [&] {
        const hs::InterfacePtr<hs::IParcelList> list(this, hs::IID_IPARCELLIST);
        if (!list || list->GetParcelCount() <= 0)
            return hs::ParcelKey();
        Give(index, 0);
        return list->GetParcelKey(0);
    });
}

hs::ParcelKey HidTxtParcelListData::GetNextParcel(const hs::ParcelKey& key, hs::int32* index) const
{
    return GuardEntryPoint<hs::ParcelKey>("hidden text parcel data GetNextParcel", hs::ParcelKey(), [&] {
        const hs::InterfacePtr<hs::IParcelList> list(this, hs::IID_IPARCELLIST);
        const hs::int32 count = list ? list->GetParcelCount() : 0;
        // The count stands for "past the last parcel" and stays in place on both early returns.
        Give(index, count);
        if (!list || !key.IsValid())
            return hs::ParcelKey();
        // With 3 parcels, a key at 1 gives next 2, so index 2 and that parcel's key. A key at 2
        // gives next 3, which is not below the count, so index 3 and the invalid key. On the empty
        // list the index is 0.
        const hs::int32 next = list->GetParcelIndex(key) + 1;
        if (next >= count)
            return hs::ParcelKey();
        Give(index, next);
        return list->GetParcelKey(next);
    });
}

hs::ParcelKey HidTxtParcelListData::GetRelatedParcel(const hs::ParcelKey& key, hs::int32 kind, hs::int32* index) const
{
    return GuardEntryPoint<hs::ParcelKey>("hidden text parcel data GetRelatedParcel", hs::ParcelKey(), [&] {
        const hs::InterfacePtr<hs::IParcelList> list(this, hs::IID_IPARCELLIST);
        Give(index, list ? list->GetParcelCount() : 0);
        // Kinds outside 0 to 3 are answered here and never reach the list. The index then holds
        // the parcel count.
        if (!list || !key.IsValid() || kind < 0 || kind > 3)
            return hs::ParcelKey();
        const hs::ParcelKey found = list->GetRelatedParcel(key, kind);
        // The index moves off the count only when the list returned a valid key.
        if (found.IsValid())
            Give(index, list->GetParcelIndex(found));
        return found;
    });
}

hs::ParcelKey HidTxtParcelListData::GetPreviousParcel(const hs::ParcelKey& key, hs::int32* index) const
{
    Give(index, -1);
    return GuardEntryPoint<hs::ParcelKey>("hidden text parcel data GetPreviousParcel", hs::ParcelKey(), [&] {
        const hs::InterfacePtr<hs::IParcelList> list(this, hs::IID_IPARCELLIST);
        if (!list || !key.IsValid())
            return hs::ParcelKey();
        const hs::int32 at = list->GetParcelIndex(key);
        // The first parcel, at 0, has nothing before it, so the index stays -1. A key at 2 gives
        // index 1.
        if (at < 1)
            return hs::ParcelKey();
        Give(index, at - 1);
        return list->GetParcelKey(at - 1);
    });
}

hs::ParcelKey HidTxtParcelListData::GetLastParcel(hs::int32* index) const
{
    // An empty list reports index 0 here, unlike GetFirstParcel, which reports -1.
    Give(index, 0);
    return GuardEntryPoint<hs::ParcelKey>("hidden text parcel data GetLastParcel", hs::ParcelKey(), [&] {
        const hs::InterfacePtr<hs::IParcelList> list(this, hs::IID_IPARCELLIST);
        const hs::int32 count = list ? list->GetParcelCount() : 0;
        if (count <= 0)
            return hs::ParcelKey();
        Give(index, count - 1);
        return list->GetParcelKey(count - 1);
    });
}
