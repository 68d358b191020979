#pragma once
// The stored form of the system's records on host objects: an 8-byte header and a typed payload.

#include "common/VySerializer.h"
#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

/**
    The common part of the five record serialisers: a VySerializer over a private byte buffer that
    holds a record's 8-byte header (int32 tag, int32 payload length N, little-endian) and payload.

    Loading checks every length: a block shorter than 8 bytes, N negative or N + 8 above
    kMaxRecordBytes is absent (one ERROR line); N = 0 is absent; the buffer is sized by what the
    storage really holds, so a block shorter than its header claims loads truncated and the record's
    reads fail at its end. The header tag is never checked. In write mode the buffer starts with the
    8 reserved header bytes and a write that would pass kMaxRecordBytes fails. Storing is the
    concrete serialiser's business, done once in its destructor; nothing here throws.
*/
class VyRecordSerializer : public VySerializer
{
public:
    /** The largest record any loader accepts or any writer makes, header included. */
    static constexpr std::int64_t kMaxRecordBytes = 64 * 1024 * 1024;
    static constexpr std::int64_t kHeaderBytes = 8;

    /** Copies up to capacity bytes of the stored block from its start; returns how many. */
    using BlockReader = std::function<std::int64_t(void* buffer, std::int64_t capacity)>;

    bool IsValid() const override { return valid_; }
    void Rewind() override { position_ = 0; }
    bool WriteRaw(const void* data, std::uint64_t length) override;
    bool ReadRaw(void* buffer, std::uint64_t length) override;
    void StepBack(std::uint64_t length) override;
    std::uint32_t GetRemaining() override;

    const hs::UIDRef& GetTarget() const { return target_; }
    /** The buffer: header and payload. */
    const std::vector<std::uint8_t>& GetBytes() const { return buffer_; }

    /** Sizes a record from its stored header: the total length N + 8 in 64 bits, or -1 when the
        header is damaged (fewer than 8 bytes, N negative or the total above kMaxRecordBytes), with
        one ERROR line naming where; 0 when N is 0 (absent, no line). */
    static std::int64_t RecordLength(const std::uint8_t* header, std::int64_t count, const char* where) noexcept;
    /** Loads a whole record through reader: the header, then at most its total length, sized by
        knownLength when the storage can tell it (-1 when not: the buffer then grows as the reads
        fill it). Empty when absent or damaged. */
    static std::vector<std::uint8_t> LoadRecord(const BlockReader& reader, std::int64_t knownLength, const char* where);

    /** The record under the key in the target's black-box data; empty when absent or when the
        object has no black-box data. */
    static std::vector<std::uint8_t> LoadBlackBox(const hs::UIDRef& target, hs::uint32 key);
    /** The blob's record through its GetData. */
    template <class Blob>
    static std::vector<std::uint8_t> LoadBlob(const Blob& blob, const char* where)
    {
        return LoadRecord(
            [&blob](void* buffer, std::int64_t capacity) {
                return static_cast<std::int64_t>(blob.GetData(buffer, static_cast<hs::int32>(capacity)));
            },
            -1, where);
    }
    /** SetData of the bytes inside a database transaction on the target's database. */
    template <class Blob>
    static void StoreBlob(const hs::UIDRef& target, Blob& blob, const std::vector<std::uint8_t>& record)
    {
        Transaction transaction(target);
        blob.SetData(record.data(), static_cast<hs::int32>(record.size()));
    }
    /** A database transaction for the life of the object (nothing without a database). */
    class Transaction
    {
    public:
        explicit Transaction(const hs::UIDRef& target);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        hs::IDataBase* database_;
    };

protected:
    VyRecordSerializer(const hs::UIDRef& target, int mode);

    /** The record under the key, or under the older key (key - 1) when reading the current key's
        header copies 0 bytes. A current block with payload length 0, or a damaged one, reads as
        absent without looking at the older key. */
    static std::vector<std::uint8_t> LoadBlackBoxOrOlder(const hs::UIDRef& target, hs::uint32 key);
    /** Write mode: fills the header and replaces the block under the key (remove, then write)
        inside one database transaction; nothing without black-box data. A failure is one ERROR
        line naming where; never throws. */
    void StoreBlackBox(hs::uint32 key, hs::int32 tag, const char* where) noexcept;
    /** Removes the blocks under the keys, in order, inside one database transaction. */
    static void RemoveBlackBox(const hs::UIDRef& target, std::initializer_list<hs::uint32> keys);
    /** Logs one ERROR line for a store that failed in a destructor. */
    static void ReportStoreFailure(const char* where) noexcept;

    /** Read mode: takes the loaded record; valid when it is not empty. */
    void Adopt(std::vector<std::uint8_t> record);
    /** Write mode: the buffer with its header filled (tag, payload length). */
    const std::vector<std::uint8_t>& FinishHeader(hs::int32 tag);

private:
    hs::UIDRef target_;
    std::int64_t position_ = 0;
    bool valid_ = false;
    std::vector<std::uint8_t> buffer_;
};
