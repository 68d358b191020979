#pragma once
// Serialiser of a page's record in the page's IVyPageData blob.

#include "commonZi/VyRecordSerializer.h"

/**
    Moves a page's VyZiPageData record between memory and the page's blob (IVyPageData, 0xC1A03).
    Nothing happens on a page without the blob.
*/
class VyPageBlackBoxSerializer final : public VyRecordSerializer
{
public:
    static constexpr hs::int32 kTag = 1;

    VyPageBlackBoxSerializer(const hs::UIDRef& target, int mode);
    /** Write mode: stores the record once, whatever was written (an empty payload reads back as
        absent). A failed store is one ERROR line; never throws. */
    ~VyPageBlackBoxSerializer() override;

    /** Stores the empty record {1, 0}, which reads back as absent, in a transaction. */
    void RemoveData();
};
