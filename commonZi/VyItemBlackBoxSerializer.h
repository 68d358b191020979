#pragma once
// Serialiser of a page item's record in its black-box data.

#include "commonZi/VyRecordSerializer.h"

/**
    Moves a page item's VyZiItemData record between memory and the item's black-box data (key
    0xC1A01). Reading falls back to the older key 0xC1A00 when the current one holds nothing; a
    store always goes under the current key, the older block staying until RemoveData.
*/
class VyItemBlackBoxSerializer final : public VyRecordSerializer
{
public:
    static constexpr hs::uint32 kKey = 0xC1A01;
    static constexpr hs::int32 kTag = 1;

    VyItemBlackBoxSerializer(const hs::UIDRef& target, int mode);
    /** Write mode: stores the record once, whatever was written (an empty payload reads back as
        absent). A failed store is one ERROR line; never throws. */
    ~VyItemBlackBoxSerializer() override;

    /** Removes the blocks under 0xC1A01 and 0xC1A00, in that order, in one transaction. */
    void RemoveData();
};
