#pragma once
// The model plug-in's byte blob on pages, saved with the document.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

/**
    One opaque byte block on a page: a stored record (8-byte header, then the payload). The host
    saves, loads and snapshots it with the page, so undo restores the previous blob. Main thread only.
*/
class IVyPageData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A03};

    /** Replaces the blob with a copy of the bytes; a length of 0 or less empties it. */
    virtual void SetData(const void* bytes, hs::int32 length) = 0;
    /** Copies min(length, capacity) bytes from the start of the blob; 0 when it is empty. */
    virtual hs::int32 GetData(void* destination, hs::int32 capacity) const = 0;
    virtual ~IVyPageData() = default;
};
