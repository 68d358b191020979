#pragma once
// Serialiser of a document's record in its black-box data.

#include "commonZi/VyRecordSerializer.h"

/**
    Moves a record between memory and a document's black-box data under the key given to the
    constructor (0xC1A00 for VyZiDocData, 0xC1A0A for the user interface's login record), with the
    given header tag. No read fallback.
*/
class VyDocBlackBoxSerializer final : public VyRecordSerializer
{
public:
    VyDocBlackBoxSerializer(const hs::UIDRef& target, int mode, hs::int32 tag, hs::uint32 key);
    /** Write mode: stores the record once, whatever was written (an empty payload reads back as
        absent). A failed store is one ERROR line; never throws. */
    ~VyDocBlackBoxSerializer() override;

    /** Removes the block under the key in a transaction. */
    void RemoveData();

private:
    hs::int32 tag_;
    hs::uint32 key_;
};
