#pragma once
// A read-only host byte stream over one stored record, the common part of the record streams.

#include "host/streams/IXferBytes.h"

#include <cstdint>
#include <vector>

namespace hs {
class IPMStream;
}

/**
    Holds a whole stored record (header and payload) and hands it out through the host's
    IXferBytes: reads copy what is left and set the end flag once the bytes left were not more
    than asked; a read at or past the end copies nothing; writes are not supported (0); seeks
    (modes 1, 2 and 4) clear the end flag and never go below 0; SetEndOfStream truncates.
*/
class VyRecordXferBytes : public hs::IXferBytes
{
public:
    hs::uint32 Read(void* destination, hs::uint32 count) override;
    hs::uint32 Write(const void* source, hs::uint32 count) override;
    hs::uint32 Seek(hs::int32 offset, hs::SeekFromWhere origin) override;
    void Flush() override {}
    hs::StreamState GetStreamState() override { return endReached_ ? hs::kStreamStateEOF : hs::kStreamStateGood; }
    hs::uint32 SetEndOfStream() override;

    hs::uint32 GetLength() const { return static_cast<hs::uint32>(bytes_.size()); }

protected:
    explicit VyRecordXferBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    /** The whole content of the stream, sized by seeking to its end (the bytes that really
        arrive); false when it is larger than a record may be (one ERROR line). */
    static bool ReadWholeStream(hs::IPMStream* stream, std::vector<std::uint8_t>& bytes);

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
    bool endReached_ = false;
};
