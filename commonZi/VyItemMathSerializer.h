#pragma once
// Serialiser of a page item's math record in its black-box data.

#include "commonZi/VyRecordSerializer.h"

/**
    Moves a page item's VyZiMathData record between memory and the item's black-box data (key
    0xC1A14, read fallback 0xC1A13). A math record is only ever replaced, never removed.
*/
class VyItemMathSerializer final : public VyRecordSerializer
{
public:
    static constexpr hs::uint32 kKey = 0xC1A14;
    static constexpr hs::int32 kTag = 1;

    VyItemMathSerializer(const hs::UIDRef& target, int mode);
    /** Write mode: stores the record once, whatever was written (an empty payload reads back as
        absent). A failed store is one ERROR line; never throws. */
    ~VyItemMathSerializer() override;
};
