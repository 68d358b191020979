/*
 * Moves raw bytes between callers and one memory block, either borrowed for reading or owned and
 * grown by realloc. One position serves both reads and writes, so written data is read back after
 * a rewind. The unsigned subtractions rely on position_ staying at or below size_, and size_
 * within capacity_ for an owned buffer.
 */
#include "common/VyMemSerializer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t kMaxMemoryRemaining = 0xFFFFFFFFu;
constexpr std::uint64_t kFirstCapacity = 256;

} // namespace

VyMemSerializer::VyMemSerializer(const void* data, std::uint64_t size, int mode) : VySerializer(mode)
{
    if (mode != kModeRead) {
        valid_ = true;
        return;
    }
    if (data == nullptr || size == 0)
        return;
    borrowed_ = static_cast<const std::uint8_t*>(data);
    size_ = size;
    valid_ = true;
}

bool VyMemSerializer::IsValid() const
{
    return valid_;
}

void VyMemSerializer::Rewind()
{
    position_ = 0;
}

bool VyMemSerializer::WriteRaw(const void* data, std::uint64_t length)
{
    if (!valid_ || GetMode() == kModeRead)
        return false;
    if (length == 0)
        return true;
    if (length > capacity_ - position_ && !Grow(position_, length))
        return false;
    // A rewound writer overwrites in place; the size is the furthest byte written.
    std::memcpy(owned_.get() + position_, data, length);
    position_ += length;
    size_ = std::max(size_, position_);
    return true;
}

bool VyMemSerializer::ReadRaw(void* buffer, std::uint64_t length)
{
    if (!valid_ || length > size_ - position_)
        return false;
    if (length != 0)
        std::memcpy(buffer, GetData() + position_, length);
    position_ += length;
    return true;
}

void VyMemSerializer::StepBack(std::uint64_t length)
{
    // A step longer than the distance already covered leaves the position unchanged rather than
    // stopping at 0.
    if (position_ >= length)
        position_ -= length;
}

std::uint32_t VyMemSerializer::GetRemaining()
{
    // Clamped before the cast: with exactly 4 GiB left, a bare cast would give 0.
    return static_cast<std::uint32_t>(std::min(size_ - position_, kMaxMemoryRemaining));
}

const std::uint8_t* VyMemSerializer::TakeInPlace(std::uint64_t length)
{
    if (length > size_ - position_)
        return nullptr;
    const std::uint8_t* data = GetData() + position_;
    position_ += length;
    return data;
}

bool VyMemSerializer::Grow(std::uint64_t used, std::uint64_t extra)
{
    constexpr std::uint64_t kLimit = std::numeric_limits<std::size_t>::max() / 2;
    if (extra > kLimit - used)
        return false;
    const std::uint64_t needed = used + extra;
    // Starting empty, a 300-byte write gets 300 bytes of capacity; one more byte then doubles it
    // to 600.
    const std::uint64_t capacity = std::max({needed, capacity_ * 2, kFirstCapacity});
    void* buffer = std::realloc(owned_.get(), capacity);
    if (buffer == nullptr)
        return false;
    // After success realloc has already freed or reused the old block, so ownership is released
    // first to keep reset from freeing it again.
    owned_.release();
    owned_.reset(static_cast<std::uint8_t*>(buffer));
    capacity_ = capacity;
    return true;
}

void VyMemSerializer::FreeBuffer::operator()(std::uint8_t* buffer) const
{
    std::free(buffer);
}
