#pragma once
// The parcel list of a hidden text: empty, so its thread is never composed or shown.

#include "host/framework/CPMUnknown.h"
#include "host/text/IParcelList.h"

/**
    IParcelList on the hidden-text object: no frame list and no parcels; every iteration is empty.
    Not persistent.
*/
class HidTxtParcelList final : public hs::CPMUnknown<hs::IParcelList>
{
public:
    /** The iterator helper of the empty list: no key, done from the start. */
    class dummyHelper final : public hs::IParcelList::const_iterator_helper
    {
    public:
        dummyHelper(const hs::IParcelList* list, hs::int32 count, hs::int32 position)
            : list_(list), count_(count), position_(position)
        {
        }
        hs::ParcelKey GetKey() const override { return hs::ParcelKey(); }
        hs::bool16 IsDone() const override { return hs::kTrue; }
        void Next() override {}
        void Previous() override {}
        const_iterator_helper* Clone() const override;

    private:
        const hs::IParcelList* list_;  // not owned
        hs::int32 count_;
        hs::int32 position_;
    };

    explicit HidTxtParcelList(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::UIDRef GetFrameListRef() const override { return hs::UIDRef(); }
    hs::int32 GetParcelCount() const override { return 0; }
    hs::ParcelKey GetParcelKey(hs::int32) const override { return hs::ParcelKey(); }
    hs::int32 GetParcelIndex(const hs::ParcelKey&) const override { return 0; }
    hs::ParcelKey GetRelatedParcel(const hs::ParcelKey&, hs::int32) const override { return hs::ParcelKey(); }

    const_iterator begin() const override { return Iterator(); }
    const_iterator begin(const hs::ParcelKey&) const override { return Iterator(); }
    const_iterator end() const override { return Iterator(); }
    const_iterator end(const hs::ParcelKey&) const override { return Iterator(); }
    const_iterator rbegin() const override { return Iterator(); }
    const_iterator rbegin(const hs::ParcelKey&) const override { return Iterator(); }
    const_iterator rend() const override { return Iterator(); }
    const_iterator rend(const hs::ParcelKey&) const override { return Iterator(); }
    const_iterator_helper* CreateIteratorHelper(hs::int32 position) const override;

private:
    /** An iterator over a new helper at position 0 (a given key is ignored). */
    const_iterator Iterator() const { return const_iterator(CreateIteratorHelper(0)); }
};
