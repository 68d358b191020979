#pragma once
// The thread dictionary of a hidden text: its one thread, its anchor and where its thread goes.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextStoryThreadDict.h"

/**
    ITextStoryThreadDict on the hidden-text object. Not persistent: every answer comes from the
    object's owned item and model when asked.
*/
class HidTxtStoryThreadDict final : public hs::CPMUnknown<hs::ITextStoryThreadDict>
{
public:
    explicit HidTxtStoryThreadDict(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    /** The object's thread, whatever the key. */
    hs::ITextStoryThread* QueryThread(hs::int32 key) const override;
    /** [index, index + 1) of the anchor; the empty range at 0 and not found when not anchored. */
    hs::RangeData GetAnchorTextRange(hs::bool16* found = nullptr) const override;
    /** In the story: the thread's range. Out of it: the empty range in front of the threads of the
        dictionary registered after the object, else at the end of the story's text. */
    hs::RangeData GetThreadRange() const override;

private:
    hs::RangeData AnchorRange(hs::bool16* found) const;
    hs::RangeData ThreadRange() const;
};
