#pragma once
// The byte blob held by the model plug-in's persistent blob interfaces, and its stored form.

#include "host/base/HostTypes.h"

#include <cstdint>
#include <vector>

namespace hs {
class IPMStream;
}

/**
    One opaque record (8-byte header, then the payload) as IVyPageData and IVyDataPersist keep it,
    with its stored form in the host's persistence stream: the bytes as they are, and nothing at
    all for an empty blob.

    Reading takes the header, then at most its payload length N, checked (negative or past the
    record maximum: empty, one ERROR line) and buffered as the bytes arrive, never sized by N alone.
    Fewer than N bytes shrink the blob to what arrived, with its header's length set to match and
    one ERROR line. Fewer than 8 header bytes leave the blob as it was.
*/
class VyPersistBlob
{
public:
    /** A length of 0 or less empties the blob. The caller has already called PreDirty. */
    void Set(const void* bytes, hs::int32 length);
    /** Copies min(length, capacity) bytes; 0 when empty or without a destination. */
    hs::int32 Get(void* destination, hs::int32 capacity) const;
    void ReadWrite(hs::IPMStream* stream);
    const std::vector<std::uint8_t>& GetBytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};
