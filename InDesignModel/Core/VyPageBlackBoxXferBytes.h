#pragma once
// A read-only host byte stream over a page's record blob, and its store operation.

#include "InDesignModel/Core/VyRecordXferBytes.h"
#include "host/base/UIDRef.h"

/**
    Loads the page's IVyPageData blob when constructed: empty when the page has none or the blob
    is empty, damaged or of payload length 0. StoreStream writes a stream back. Main thread only.
*/
class VyPageBlackBoxXferBytes final : public VyRecordXferBytes
{
public:
    explicit VyPageBlackBoxXferBytes(const hs::UIDRef& page);

    /** Replaces the page's blob with the stream's whole content, unread, in one transaction;
        true when stored. Nothing is stored, with one ERROR line, without the blob or a stream, or
        when the stream is larger than a record may be. */
    static bool StoreStream(hs::IPMStream* stream, const hs::UIDRef& page);
};
