#pragma once
// A host byte stream over a growable memory buffer.

#include "host/streams/IXferBytes.h"

#include <cstdint>
#include <memory>

/**
    Captures what the host writes through a stream in memory, for example a frame's snapshot image,
    and hands the bytes on with GetBuffer.

    The buffer starts at 1 MiB, zeroed, and always keeps at least one spare byte after the valid
    data; a write that reaches the capacity grows it to the needed size plus 1 MiB. Sizes are
    64-bit inside: a write whose end would pass 4 GiB - 1 raises std::bad_alloc, as does a failed
    growth, and the stream is then left as it was. A seek never moves below 0; a read at or past the
    end returns 0 and sets the state to end of stream until the next seek. Not copyable; one owner,
    one thread.
*/
class MemXferBytes final : public hs::IXferBytes
{
public:
    static constexpr std::uint64_t kStep = 0x100000;

    MemXferBytes();
    ~MemXferBytes() override = default;
    MemXferBytes(const MemXferBytes&) = delete;
    MemXferBytes& operator=(const MemXferBytes&) = delete;

    /** Null destination: 0. */
    hs::uint32 Read(void* destination, hs::uint32 count) override;
    /** Null source: 0. */
    hs::uint32 Write(const void* source, hs::uint32 count) override;
    /** Origins 1 (start), 2 (current) and 4 (end); any other leaves the position. */
    hs::uint32 Seek(hs::int32 offset, hs::SeekFromWhere origin) override;
    void Flush() override {}
    hs::StreamState GetState() const { return state_; }
    hs::StreamState GetStreamState() override { return state_; }
    /** The valid data ends at the position (truncating or extending it). */
    hs::uint32 SetEndOfStream() override;
    hs::uint32 SetEnd() { return SetEndOfStream(); }

    /** The buffer, owned by the stream and valid until the next growth; length gets the number of
        valid bytes. */
    const std::uint8_t* GetBuffer(hs::uint32& length) const;
    std::uint64_t GetCapacity() const { return capacity_; }

private:
    /** Grows the buffer, zeroed past the old bytes, to end + 1 + kStep when end reaches the
        capacity; std::bad_alloc leaves it as it was. */
    void Reserve(std::uint64_t end);

    hs::StreamState state_ = hs::kStreamStateGood;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint64_t capacity_ = 0;
};
