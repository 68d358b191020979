#include "common/VyMemSerializer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMaxRemaining = 0xFFFFFFFFu;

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
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try {
        if (position_ == owned_.size()) {
            owned_.insert(owned_.end(), bytes, bytes + length);
        } else {
            // Rewound and written again: overwrite in place, growing when the write passes the end.
            if (position_ + length > owned_.size())
                owned_.resize(position_ + length);
            std::memcpy(owned_.data() + position_, bytes, length);
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    position_ += length;
    size_ = owned_.size();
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
    if (position_ >= length)
        position_ -= length;
}

std::uint32_t VyMemSerializer::GetRemaining()
{
    return static_cast<std::uint32_t>(std::min(size_ - position_, kMaxRemaining));
}

const std::uint8_t* VyMemSerializer::GetData() const
{
    if (borrowed_ != nullptr)
        return borrowed_;
    return owned_.empty() ? nullptr : owned_.data();
}
