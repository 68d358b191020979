#pragma once
// Typed binary stream: the stored form of the records kept in documents and side files.

#include <cstdint>
#include <string>

/**
    A typed binary stream over a file or memory, built on five raw operations that each concrete
    stream implements (ReadRaw, WriteRaw, Rewind, StepBack, GetRemaining).

    The stream has no header, magic number or alignment: a record format is exactly the sequence of
    values its writer puts in, each little-endian without padding: int32, uint32 (4 bytes), int64,
    double (8 bytes, IEEE 754), bool (1 byte; 1 for true, any non-zero byte reads as true), blocks and
    narrow strings (a 4-byte length n, then n bytes) and wide strings (a uint32 byte count, then
    UTF-16LE units, no terminator).

    Every operation answers true on success and nothing throws. A failed read may leave the position
    anywhere after the start of the failed value, so a record reader stops at its first false.
    Lengths read from the stream are checked against GetRemaining before anything is allocated; the
    length bytes stay consumed. Not copyable; not thread-safe.
*/
class VySerializer
{
public:
    static constexpr int kModeRead = 0;
    static constexpr int kModeWrite = 1;

    explicit VySerializer(int mode) : mode_(mode) {}
    virtual ~VySerializer() = default;

    VySerializer(const VySerializer&) = delete;
    VySerializer& operator=(const VySerializer&) = delete;

    /** 0 for reading, 1 for writing, as given to the constructor. */
    int GetMode() const { return mode_; }

    /** False in the base; a concrete stream answers whether it can be used. */
    virtual bool IsValid() const;

    virtual bool WriteInt32(std::int32_t value);
    virtual bool WriteUInt32(std::uint32_t value);
    /** Reads straight into *value (which may be partly overwritten after a failure). */
    virtual bool ReadInt32(std::int32_t* value);
    virtual bool ReadUInt32(std::uint32_t* value);
    /** Steps back 4 bytes, so the next read gets the same int32 again (peeking at a kind code). */
    virtual void UnreadInt32();

    /** The length n, then (only when that succeeded) the n bytes. A negative n fails. */
    virtual bool WriteBlock(const void* data, std::int32_t length);
    virtual bool WriteBlockUnsigned(const void* data, std::uint32_t length);
    virtual bool ReadLength(std::uint32_t* length);
    /** Reads into a temporary copied to value; after a failure value is unspecified. */
    virtual bool ReadInt32Value(std::int32_t& value);
    virtual bool ReadBytes(void* buffer, std::uint32_t length);

    virtual bool WriteString(const std::string& text);
    /** Writes the text as UTF-16: a character above U+FFFF becomes a surrogate pair, a lone
        surrogate is written as that unit. A value above U+10FFFF fails before anything is written. */
    virtual bool WriteWString(const std::wstring& text);
    /** Every byte of the data, zero bytes included (a narrow string also carries byte strings such
        as pixel rows). text is unchanged after a failure. */
    virtual bool ReadString(std::string& text);
    /** Surrogate pairs are combined; lone surrogates and zero units are kept as they are; an odd
        last byte is dropped. text is unchanged after a failure. */
    virtual bool ReadWString(std::wstring& text);
    /** Reads a uint32 length and discards that many bytes. */
    virtual bool SkipBlock();

    virtual bool WriteBool(bool value);
    /** *value becomes false when the read fails. */
    virtual bool ReadBool(bool* value);
    virtual bool WriteDouble(double value);
    virtual bool ReadDouble(double* value);
    virtual bool WriteInt64(std::int64_t value);
    /** *value is set only when the read succeeds. */
    virtual bool ReadInt64(std::int64_t* value);

    /** Back to the start of the data. */
    virtual void Rewind() = 0;
    virtual bool WriteRaw(const void* data, std::uint64_t length) = 0;
    virtual bool ReadRaw(void* buffer, std::uint64_t length) = 0;
    /** Moves the position back by length when it is at least length; otherwise does nothing. */
    virtual void StepBack(std::uint64_t length) = 0;
    /** The number of bytes left to read, clamped to 0xFFFFFFFF. */
    virtual std::uint32_t GetRemaining() = 0;

protected:
    /** The next length bytes where they lie, stepping over them; null (nothing consumed) when the
        stream does not hold its data in memory or fewer bytes are left. Lets the string reads copy
        straight from a memory stream. */
    virtual const std::uint8_t* TakeInPlace(std::uint64_t length);

private:
    /** Reads a length field and checks it against what is left; the field stays consumed. */
    bool ReadCheckedLength(std::uint32_t* length);
    /** Reads the length bytes that follow a checked length into bytes. */
    bool ReadPayload(std::uint32_t length, std::string& bytes);

    int mode_;
};
