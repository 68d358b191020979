#pragma once
// A read-only host byte stream over a document's record block, and its store operation.

#include "InDesignModel/Core/VyRecordXferBytes.h"
#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

/**
    Loads the block under a key of a document's black-box data (0xC1A00 for the document record)
    when constructed: empty when the document has no black-box data or the block is missing,
    damaged or of payload length 0; a block shorter than its header claims loads what is there.
    Carries the raw record to scripts; StoreStream writes one back. Main thread only.
*/
class VyDocBlackBoxXferBytes final : public VyRecordXferBytes
{
public:
    VyDocBlackBoxXferBytes(const hs::UIDRef& document, hs::uint32 key);

    /** Replaces the block under the key with the stream's whole content, unread, in one
        transaction; true when stored. Nothing is stored, with one ERROR line, without black-box
        data or a stream, or when the stream is larger than a record may be. */
    static bool StoreStream(hs::IPMStream* stream, const hs::UIDRef& document, hs::uint32 key);
};
