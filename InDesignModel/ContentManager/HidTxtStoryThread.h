#pragma once
// The story thread of a hidden text, as its dictionary's object answers for it.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextStoryThread.h"

/**
    ITextStoryThread on the hidden-text object: its place comes from IHidTxtModel::GetThreadSpan;
    its parcel list is the object's empty one. Not persistent.
*/
class HidTxtStoryThread final : public hs::CPMUnknown<hs::ITextStoryThread>
{
public:
    explicit HidTxtStoryThread(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::IParcelList* QueryParcelList() const override;
    hs::UID GetDictUID() const override;
    hs::int32 GetTextStart(hs::int32* span = nullptr) const override;
    hs::int32 GetTextEnd(hs::int32* start = nullptr) const override;
    hs::int32 GetTextSpan(hs::int32* start = nullptr) const override;
    hs::ITextModel* QueryTextModel() const override;

    /** The span of the thread (IHidTxtModel::GetThreadSpan); false when the object has no model. */
    hs::bool16 GetThreadSpan(hs::int32* start, hs::int32* length) const;
};
