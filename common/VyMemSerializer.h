#pragma once
// Typed binary stream over memory.

#include "common/VySerializer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

/**
    A VySerializer over memory.

    In write mode (any mode but 0) it owns a buffer that starts empty and grows as values are
    written; GetData and GetSize give the bytes written, for an owner to store elsewhere. It can be
    rewound and read back. In read mode it reads the caller's bytes in place (no copy); they must
    outlive the serializer and are never written. Read mode with a null pointer or a size of 0 gives
    an invalid serializer whose operations all fail.

    The fixed-size values and the narrow strings are read and written here, inline, with the same
    bytes and results as the base's forms; strings are read straight from the buffer.
*/
class VyMemSerializer final : public VySerializer
{
public:
    /** data and size are used in read mode only. */
    VyMemSerializer(const void* data, std::uint64_t size, int mode);
    ~VyMemSerializer() override = default;

    bool IsValid() const override;

    void Rewind() override;
    /** Fails in read mode, when invalid, or when the buffer cannot grow. */
    bool WriteRaw(const void* data, std::uint64_t length) override;
    /** Fails, copying nothing and keeping the position, when fewer than length bytes are left. */
    bool ReadRaw(void* buffer, std::uint64_t length) override;
    void StepBack(std::uint64_t length) override;
    std::uint32_t GetRemaining() override;

    bool WriteInt32(std::int32_t value) override { return Put(value); }
    bool WriteUInt32(std::uint32_t value) override { return Put(value); }
    bool WriteDouble(double value) override { return Put(value); }
    bool WriteInt64(std::int64_t value) override { return Put(value); }
    bool WriteBool(bool value) override { return Put(std::uint8_t{value ? std::uint8_t{1} : std::uint8_t{0}}); }
    bool ReadInt32(std::int32_t* value) override { return Take(value); }
    bool ReadUInt32(std::uint32_t* value) override { return Take(value); }
    bool ReadLength(std::uint32_t* length) override { return Take(length); }
    bool ReadDouble(double* value) override { return Take(value); }
    bool ReadInt64(std::int64_t* value) override { return Take(value); }
    /** The length and the bytes in one step when the buffer has room for both; otherwise as the base. */
    bool WriteString(const std::string& text) override
    {
        constexpr std::uint64_t kLengthBytes = sizeof(std::int32_t);
        if (text.size() > kMaxStringBytes || position_ + kLengthBytes + text.size() > capacity_)
            return VySerializer::WriteString(text);
        const auto length = static_cast<std::int32_t>(text.size());
        std::uint8_t* at = owned_.get() + position_;
        std::memcpy(at, &length, kLengthBytes);
        if (length != 0)
            std::memcpy(at + kLengthBytes, text.data(), text.size());
        position_ += kLengthBytes + text.size();
        size_ = std::max(size_, position_);
        return true;
    }
    /** As the base: a length beyond the bytes left fails with the length consumed. */
    bool ReadString(std::string& text) override
    {
        std::uint32_t length = 0;
        if (!Take(&length) || length > size_ - position_)
            return false;
        try {
            text.assign(reinterpret_cast<const char*>(GetData() + position_), length);
        } catch (const std::bad_alloc&) {
            return false;
        }
        position_ += length;
        return true;
    }
    bool ReadBool(bool* value) override
    {
        std::uint8_t byte = 0;
        const bool ok = Take(&byte);
        *value = ok && byte != 0;
        return ok;
    }

    /** The bytes: the written buffer in write mode (null before the first write), else the caller's.
        A later write may move the buffer. */
    const std::uint8_t* GetData() const { return borrowed_ != nullptr ? borrowed_ : owned_.get(); }
    std::uint64_t GetSize() const { return size_; }

protected:
    const std::uint8_t* TakeInPlace(std::uint64_t length) override;

private:
    static constexpr std::uint64_t kMaxStringBytes = 0x7FFFFFFF;

    /** The value's bytes at the position; the room check fails in read mode (no capacity). */
    template <typename T>
    bool Put(T value)
    {
        if (position_ + sizeof value > capacity_)
            return WriteRaw(&value, sizeof value);
        std::memcpy(owned_.get() + position_, &value, sizeof value);
        position_ += sizeof value;
        size_ = std::max(size_, position_);
        return true;
    }
    /** The value from the bytes at the position; fails, copying nothing, when fewer are left. */
    template <typename T>
    bool Take(T* value)
    {
        if (sizeof *value > size_ - position_)
            return false;
        std::memcpy(value, GetData() + position_, sizeof *value);
        position_ += sizeof *value;
        return true;
    }

    /** Makes room for extra bytes after used ones, at least doubling; false when memory runs out. */
    bool Grow(std::uint64_t used, std::uint64_t extra);

    std::uint64_t position_ = 0;
    std::uint64_t size_ = 0;
    bool valid_ = false;
    const std::uint8_t* borrowed_ = nullptr;
    struct FreeBuffer
    {
        void operator()(std::uint8_t* buffer) const;
    };

    std::unique_ptr<std::uint8_t, FreeBuffer> owned_;
    std::uint64_t capacity_ = 0;
};
