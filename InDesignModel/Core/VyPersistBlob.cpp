/*
 * Holds one record as raw bytes and moves it to and from host streams. Nothing but the record
 * itself is written, so reading relies on the record's own header to learn how many bytes follow.
 */
#include "InDesignModel/Core/VyPersistBlob.h"

#include "common/VyLogger.h"
#include "commonZi/VyRecordSerializer.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

constexpr std::int64_t kChunkBytes = 64 * 1024;

} // namespace

void VyPersistBlob::Set(const void* bytes, hs::int32 length)
{
    if (length <= 0 || bytes == nullptr) {
        bytes_.clear();
        // clear alone keeps the capacity; this asks for the memory back too.
        bytes_.shrink_to_fit();
        return;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    bytes_.assign(first, first + length);
}

hs::int32 VyPersistBlob::Get(void* destination, hs::int32 capacity) const
{
    if (bytes_.empty() || destination == nullptr || capacity <= 0)
        return 0;
    // A smaller buffer receives only the start of the blob, and the returned count tells the
    // caller how much was copied.
    const auto count = std::min<std::size_t>(bytes_.size(), static_cast<std::size_t>(capacity));
    std::memcpy(destination, bytes_.data(), count);
    return static_cast<hs::int32>(count);
}

void VyPersistBlob::ReadWrite(hs::IPMStream* stream)
{
    if (stream->IsWriting()) {
        if (!bytes_.empty())
            stream->XferByte(bytes_.data(), static_cast<hs::int32>(bytes_.size()));
        return;
    }
    std::uint8_t header[VyRecordSerializer::kHeaderBytes] = {};
    const hs::int32 headerCount = stream->XferByte(header, sizeof header);
    if (headerCount < static_cast<hs::int32>(sizeof header))
        return;
    bytes_.clear();
    const std::int64_t total = VyRecordSerializer::RecordLength(header, headerCount, "a stored blob");
    if (total <= 0)
        return;
    std::vector<std::uint8_t> record(header, header + sizeof header);
    // Memory grows with the bytes that arrive, not with the length the header claims. With 150,000
    // bytes left, the reads ask for 65,536, 65,536 and 18,928.
    while (static_cast<std::int64_t>(record.size()) < total) {
        const std::int64_t chunk = std::min<std::int64_t>(kChunkBytes, total - static_cast<std::int64_t>(record.size()));
        const std::size_t at = record.size();
        record.resize(at + static_cast<std::size_t>(chunk));
        // A negative count is treated as nothing read; cast to size_t it would become a huge size
        // in the resize below.
        const hs::int32 got = std::max(0, stream->XferByte(record.data() + at, static_cast<hs::int32>(chunk)));
        record.resize(at + static_cast<std::size_t>(got));
        if (got < chunk)
            break;
    }
    if (static_cast<std::int64_t>(record.size()) < total) {
        const auto payload = static_cast<std::int32_t>(record.size() - sizeof header);
        // The payload length in the header is rewritten to match what arrived: if 1,000 bytes were
        // announced and 600 came, it becomes 600, and the kept record agrees with its header.
        std::memcpy(record.data() + 4, &payload, sizeof payload);
        LogErrorCString("a stored blob was cut short: {} payload bytes kept", std::to_string(payload).c_str());
    }
    bytes_ = std::move(record);
}
