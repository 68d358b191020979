/*
 * Reads and writes share one position in a zeroed heap buffer, and the length marks where the
 * valid bytes end. A write first has the buffer grown if needed, then copies and moves position
 * and length, so a throw changes nothing. A seek may leave the position past the end; the length
 * follows only with the next write or an explicit end.
 */
#include "commonZi/MemXferBytes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

constexpr std::uint64_t kLargest = 0xFFFFFFFFu;

} // namespace

MemXferBytes::MemXferBytes() : buffer_(new std::uint8_t[kStep]()), capacity_(kStep) {}

hs::uint32 MemXferBytes::Read(void* destination, hs::uint32 count)
{
    if (destination == nullptr)
        return 0;
    const std::uint64_t available = position_ < length_ ? length_ - position_ : 0;
    std::uint64_t n = count;
    if (n > available) {
        state_ = hs::kStreamStateEOF;
        n = available;
    }
    if (n > 0)
        std::memcpy(destination, buffer_.get() + position_, n);
    position_ += n;
    return static_cast<hs::uint32>(n);
}

hs::uint32 MemXferBytes::Write(const void* source, hs::uint32 count)
{
    if (source == nullptr)
        return 0;
    // Both operands are widened to 64 bits, so the sum cannot wrap before the limit is tested.
    const std::uint64_t end = position_ + count;
    if (end > kLargest)
        throw std::bad_alloc();
    Reserve(end);
    if (count > 0)
        std::memcpy(buffer_.get() + position_, source, count);
    position_ = end;
    length_ = std::max(length_, position_);
    return count;
}

hs::uint32 MemXferBytes::Seek(hs::int32 offset, hs::SeekFromWhere origin)
{
    state_ = hs::kStreamStateGood;
    const auto moveTo = [this](std::int64_t target) {
        position_ = static_cast<std::uint64_t>(std::clamp<std::int64_t>(target, 0, kLargest));
    };
    switch (origin) {
    case hs::kSeekFromStart:
        moveTo(offset);
        break;
    case hs::kSeekFromCurrent:
        moveTo(static_cast<std::int64_t>(position_) + offset);
        break;
    case hs::kSeekFromEnd:
        moveTo(static_cast<std::int64_t>(length_) + offset);
        break;
    }
    return static_cast<hs::uint32>(position_);
}

hs::uint32 MemXferBytes::SetEndOfStream()
{
    Reserve(position_);
    length_ = position_;
    return static_cast<hs::uint32>(length_);
}

void MemXferBytes::Reserve(std::uint64_t end)
{
    if (end < capacity_)
        return;
    // An end equal to the capacity grows too, which keeps the spare byte: with 0x100000 bytes, a
    // write ending at 0x100000 gives 0x200001. The new size always exceeds the old, so copying the
    // whole old buffer fits.
    const std::uint64_t capacity = end + 1 + kStep;
    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[capacity]());
    std::memcpy(grown.get(), buffer_.get(), capacity_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
}

const std::uint8_t* MemXferBytes::GetBuffer(hs::uint32& length) const
{
    length = static_cast<hs::uint32>(length_);
    return buffer_.get();
}
