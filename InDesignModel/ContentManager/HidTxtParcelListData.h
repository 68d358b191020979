#pragma once
// What the empty parcel list of a hidden text knows of its text.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextParcelListData.h"

/**
    ITextParcelListData on the hidden-text object: the thread's place from the object's thread,
    parcel navigation over the object's parcel list (empty: every answer is the invalid key).
    Not persistent.
*/
class HidTxtParcelListData final : public hs::CPMUnknown<hs::ITextParcelListData>
{
public:
    explicit HidTxtParcelListData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::IDataBase* GetDataBase() const override { return CPMUnknown::GetDataBase(); }
    hs::UID GetTextModelUID() const override;
    hs::ITextStoryThread* QueryStoryThread() const override;
    hs::int32 GetTextStart() const override;
    hs::int32 GetTextSpan() const override;

    hs::ParcelKey GetFirstParcel(hs::int32* index = nullptr) const override;
    hs::ParcelKey GetNextParcel(const hs::ParcelKey& key, hs::int32* index = nullptr) const override;
    hs::ParcelKey GetRelatedParcel(const hs::ParcelKey& key, hs::int32 kind, hs::int32* index = nullptr) const override;
    hs::ParcelKey GetPreviousParcel(const hs::ParcelKey& key, hs::int32* index = nullptr) const override;
    hs::ParcelKey GetLastParcel(hs::int32* index = nullptr) const override;
};
