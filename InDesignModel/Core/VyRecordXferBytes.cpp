/*
 * Serves a record held in memory as a byte stream, with one position shared by Read, Seek and
 * SetEndOfStream. ReadWholeStream collects the bytes a derived class can hand to the constructor.
 * The position may lie past the end, where Read finds nothing left.
 */
#include "InDesignModel/Core/VyRecordXferBytes.h"

#include "common/VyLogger.h"
#include "commonZi/VyRecordSerializer.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cstring>
#include <string>

hs::uint32 VyRecordXferBytes::Read(void* destination, hs::uint32 count)
{
    const std::uint64_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    // An exact read sets the flag too: with 4 bytes left, asking for 4 returns 4 and already
    // reports the end.
    if (left <= count)
        endReached_ = true;
    const std::uint64_t n = std::min<std::uint64_t>(left, count);
    if (n == 0 || destination == nullptr)
        return 0;
    std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<hs::uint32>(n);
}

hs::uint32 VyRecordXferBytes::Write(const void*, hs::uint32)
{
    return 0;
}

hs::uint32 VyRecordXferBytes::Seek(hs::int32 offset, hs::SeekFromWhere origin)
{
    endReached_ = false;
    std::int64_t target = static_cast<std::int64_t>(position_);
    if (origin == hs::kSeekFromStart)
        target = offset;
    else if (origin == hs::kSeekFromCurrent)
        target += offset;
    else if (origin == hs::kSeekFromEnd)
        target = static_cast<std::int64_t>(bytes_.size()) + offset;
    // With 10 bytes, -4 from the end gives 6 and -12 gives 0; the upper limit is what the 32-bit
    // result can carry.
    position_ = static_cast<std::uint64_t>(std::clamp<std::int64_t>(target, 0, 0xFFFFFFFF));
    return static_cast<hs::uint32>(position_);
}

hs::uint32 VyRecordXferBytes::SetEndOfStream()
{
    // Only shortens: a position past the end is pulled back to it instead of growing the record.
    if (position_ < bytes_.size())
        bytes_.resize(position_);
    else
        position_ = bytes_.size();
    return static_cast<hs::uint32>(bytes_.size());
}

bool VyRecordXferBytes::ReadWholeStream(hs::IPMStream* stream, std::vector<std::uint8_t>& bytes)
{
    const std::int64_t size = stream->Seek(0, hs::kSeekFromEnd);
    stream->Seek(0, hs::kSeekFromStart);
    if (size > VyRecordSerializer::kMaxRecordBytes) {
        LogErrorCString("a stream of {} bytes is larger than a record may be", std::to_string(size).c_str());
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), 0);
    if (size > 0) {
        // A negative count becomes 0 and a short one cuts off the zero filling, so only bytes that
        // arrived remain.
        const hs::int32 got = std::max(0, stream->XferByte(bytes.data(), static_cast<hs::int32>(size)));
        bytes.resize(static_cast<std::size_t>(got));
    }
    return true;
}
