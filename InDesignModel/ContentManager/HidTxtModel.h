#pragma once
// The model of a hidden-text object: its in-story flag and its place in the story.

#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/framework/CPMUnknown.h"

namespace hs
{
class IDataBase;
class IPMStream;
} // namespace hs

/**
    IHidTxtModel on the hidden-text object. Persistent: the in-story flag, as one 16-bit value.
    The database is the boss's, taken once at construction. No operation lets an exception out:
    it is logged at ERROR and the operation answers 1 or the neutral value.
*/
class HidTxtModel final : public hs::CPMUnknown<IHidTxtModel>
{
public:
    explicit HidTxtModel(hs::IPMUnknown* boss);

    hs::ITextModel* QueryTextModel() const override;
    hs::bool16 GetAnchorRange(hs::int32* start, hs::int32* length) const override;
    hs::bool16 GetThreadSpan(hs::int32* start, hs::int32* length) const override;
    hs::ErrorCode InsertIntoStory(hs::UID story, hs::int32 index) override;
    hs::ErrorCode RemoveFromStory() override;
    hs::bool16 IsInStory() const override { return inStory_; }
    void SetInStory(hs::bool16 inStory) override;

    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID implementation);

private:
    hs::ErrorCode DoInsertIntoStory(hs::UID story, hs::int32 index);
    hs::ErrorCode DoRemoveFromStory();

    hs::bool16 inStory_ = hs::kFalse;
    hs::IDataBase* db_ = nullptr;
};
