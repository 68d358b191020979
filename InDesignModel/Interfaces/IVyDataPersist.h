#pragma once
// The model plug-in's byte blob on the text models of stories, saved with the document.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

namespace hs {
class IPMStream;
}

/**
    One opaque byte block on a story's text model, of the same shape as IVyPageData: a stored
    record (8-byte header, then the payload), saved, loaded and snapshotted by the host.
*/
class IVyDataPersist : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A3D};

    /** Replaces the blob with a copy of the bytes; a length of 0 or less empties it. */
    virtual void SetData(const void* bytes, hs::int32 length) = 0;
    /** Copies min(length, capacity) bytes from the start of the blob; 0 when it is empty. */
    virtual hs::int32 GetData(void* destination, hs::int32 capacity) const = 0;
    virtual ~IVyDataPersist() = default;
    /** The blob's stored form, in the direction the stream gives. */
    virtual void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id) = 0;
};
