/*
 * Holds a record as one byte buffer, header first and payload behind it, and moves it to and from
 * host storage. When reading, LoadRecord sizes the block through RecordLength and fetches it, and
 * Adopt takes the bytes for ReadRaw to consume. When writing, the constructor reserves the header,
 * WriteRaw puts fields behind it, and FinishHeader must fill it in just before the store. Both
 * directions share buffer_ and position_.
 */
#include "commonZi/VyRecordSerializer.h"

#include "common/VyLogger.h"
#include "host/base/HostConstants.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

constexpr std::int64_t kFirstReadBytes = 64 * 1024;

std::int32_t Int32At(const std::uint8_t* bytes)
{
    // Copied rather than read through a cast pointer, because the address need not be aligned for
    // an int32.
    std::int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

VyRecordSerializer::VyRecordSerializer(const hs::UIDRef& target, int mode) : VySerializer(mode), target_(target)
{
    // A reader stays invalid, with an empty buffer, until the derived constructor passes a loaded
    // record to Adopt.
    if (mode == kModeRead)
        return;
    buffer_.assign(kHeaderBytes, 0);
    position_ = kHeaderBytes;
    valid_ = true;
}

void VyRecordSerializer::Adopt(std::vector<std::uint8_t> record)
{
    buffer_ = std::move(record);
    valid_ = !buffer_.empty();
    // Relies on LoadRecord returning either nothing or at least 8 bytes, so the first field read
    // starts at byte 8.
    position_ = valid_ ? kHeaderBytes : 0;
}

const std::vector<std::uint8_t>& VyRecordSerializer::FinishHeader(hs::int32 tag)
{
    // A 20-byte buffer gives payload 12. The write-mode constructor must have reserved the header,
    // as an empty buffer has no room for the two copies below.
    const auto payload = static_cast<std::int32_t>(buffer_.size() - kHeaderBytes);
    std::memcpy(buffer_.data(), &tag, 4);
    std::memcpy(buffer_.data() + 4, &payload, 4);
    return buffer_;
}

bool VyRecordSerializer::WriteRaw(const void* data, std::uint64_t length)
{
    const std::uint64_t end = static_cast<std::uint64_t>(position_) + length;
    if (end > static_cast<std::uint64_t>(kMaxRecordBytes))
        return false;
    try {
        // After a StepBack a write overwrites old bytes: at position 16 of 20, four bytes end at
        // 20 and nothing grows.
        if (end > buffer_.size())
            buffer_.resize(end);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (length > 0)
        std::memcpy(buffer_.data() + position_, data, length);
    position_ = static_cast<std::int64_t>(end);
    return true;
}

bool VyRecordSerializer::ReadRaw(void* buffer, std::uint64_t length)
{
    // Checked before copying, so a failed read leaves both the caller's buffer and the position
    // unchanged.
    if (length > GetRemaining())
        return false;
    if (length > 0)
        std::memcpy(buffer, buffer_.data() + position_, length);
    position_ += static_cast<std::int64_t>(length);
    return true;
}

void VyRecordSerializer::StepBack(std::uint64_t length)
{
    // A step larger than the current position is ignored, not clamped to the start.
    if (static_cast<std::uint64_t>(position_) >= length)
        position_ -= static_cast<std::int64_t>(length);
}

std::uint32_t VyRecordSerializer::GetRemaining()
{
    const auto size = static_cast<std::int64_t>(buffer_.size());
    return position_ >= size ? 0 : static_cast<std::uint32_t>(size - position_);
}

std::int64_t VyRecordSerializer::RecordLength(const std::uint8_t* header, std::int64_t count, const char* where) noexcept
{
    if (count <= 0)
        return 0;
    if (count < kHeaderBytes) {
        LogErrorCString("record block of {} is shorter than its 8-byte header", where);
        return -1;
    }
    const std::int64_t payload = Int32At(header + 4);
    if (payload == 0)
        return 0;
    // Added in 64 bits: N = 12 gives 20, while N = 2147483647 gives 2147483655 and fails the limit
    // instead of wrapping to a negative number.
    const std::int64_t total = payload + kHeaderBytes;
    if (payload < 0 || total > kMaxRecordBytes) {
        LogErrorCString("record header of {} gives a payload length that is negative or too large", where);
        return -1;
    }
    return total;
}

std::vector<std::uint8_t> VyRecordSerializer::LoadRecord(const BlockReader& reader, std::int64_t knownLength,
                                                         const char* where)
{
    std::uint8_t header[kHeaderBytes] = {};
    // The reader runs while the arguments are evaluated, so header is filled before RecordLength
    // looks at it.
    const std::int64_t total = RecordLength(header, reader(header, kHeaderBytes), where);
    if (total <= 0)
        return {};
    std::vector<std::uint8_t> record;
    try {
        if (knownLength >= 0) {
            // A header claiming 1000 bytes over a 300-byte block allocates only 300; the second
            // resize then trims to what was really copied.
            record.resize(static_cast<std::size_t>(std::min(total, knownLength)));
            record.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(
                reader(record.data(), static_cast<std::int64_t>(record.size())), 0, record.size())));
        } else {
            // The storage cannot tell its length: grow while the reads fill the buffer.
            std::int64_t capacity = std::min(total, kFirstReadBytes);
            // Each round reads the block again from its start into a larger buffer. A total of 200
            // KB is tried with 64, 128 and then 200 KB; a copy that falls short of the capacity
            // means the storage has no more.
            for (;;) {
                record.resize(static_cast<std::size_t>(capacity));
                const std::int64_t copied = std::clamp<std::int64_t>(reader(record.data(), capacity), 0, capacity);
                if (copied < capacity || capacity == total) {
                    record.resize(static_cast<std::size_t>(copied));
                    break;
                }
                capacity = std::min(total, capacity * 2);
            }
        }
    } catch (const std::bad_alloc&) {
        LogErrorCString("no memory to load the record of {}", where);
        return {};
    }
    // The block can turn out shorter than its header promised; less than a full header counts as
    // absent, which Adopt depends on.
    if (static_cast<std::int64_t>(record.size()) < kHeaderBytes)
        return {};
    return record;
}

VyRecordSerializer::Transaction::Transaction(const hs::UIDRef& target) : database_(target.GetDataBase())
{
    if (database_ != nullptr)
        database_->BeginTransaction();
}

VyRecordSerializer::Transaction::~Transaction()
{
    if (database_ != nullptr)
        database_->EndTransaction();
}

std::vector<std::uint8_t> VyRecordSerializer::LoadBlackBox(const hs::UIDRef& target, hs::uint32 key)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(target, hs::IID_IBLACKBOXDATA);
    if (!data)
        return {};
    const hs::BlackBoxKey blackBoxKey(key);
    return LoadRecord(
        [&data, blackBoxKey](void* buffer, std::int64_t capacity) {
            return static_cast<std::int64_t>(data->Read(blackBoxKey, buffer, static_cast<hs::int32>(capacity)));
        },
        data->GetDataLength(blackBoxKey), "a black-box block");
}

std::vector<std::uint8_t> VyRecordSerializer::LoadBlackBoxOrOlder(const hs::UIDRef& target, hs::uint32 key)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(target, hs::IID_IBLACKBOXDATA);
    if (!data)
        return {};
    // Only a current key whose header read copies nothing falls back: a block that is there but
    // empty or damaged means the record is absent, not that the older one still holds.
    std::uint8_t header[kHeaderBytes] = {};
    const bool current = data->Read(hs::BlackBoxKey(key), header, kHeaderBytes) > 0;
    return LoadBlackBox(target, current ? key : key - 1);
}

void VyRecordSerializer::StoreBlackBox(hs::uint32 key, hs::int32 tag, const char* where) noexcept
{
    try {
        hs::InterfacePtr<hs::IBlackBoxData> data(target_, hs::IID_IBLACKBOXDATA);
        if (!data)
            return;
        const std::vector<std::uint8_t>& record = FinishHeader(tag);
        // Declared after data, so the transaction ends while the interface is still held, also
        // when one of the calls throws.
        Transaction transaction(target_);
        data->Remove(hs::BlackBoxKey(key));
        data->Write(hs::BlackBoxKey(key), record.data(), static_cast<hs::int32>(record.size()));
    } catch (...) {
        ReportStoreFailure(where);
    }
}

void VyRecordSerializer::RemoveBlackBox(const hs::UIDRef& target, std::initializer_list<hs::uint32> keys)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(target, hs::IID_IBLACKBOXDATA);
    if (!data)
        return;
    Transaction transaction(target);
    for (const hs::uint32 key : keys)
        data->Remove(hs::BlackBoxKey(key));
}

void VyRecordSerializer::ReportStoreFailure(const char* where) noexcept
{
    LogErrorCString("storing the record of {} failed", where);
}
