#pragma once
// Typed binary stream over memory.

#include "common/VySerializer.h"

#include <cstdint>
#include <memory>

/**
    A VySerializer over memory.

    In write mode (any mode but 0) it owns a buffer that starts empty and grows as values are
    written; GetData and GetSize give the bytes written, for an owner to store elsewhere. It can be
    rewound and read back. In read mode it reads the caller's bytes in place (no copy); they must
    outlive the serializer and are never written. Read mode with a null pointer or a size of 0 gives
    an invalid serializer whose operations all fail.
*/
class VyMemSerializer : public VySerializer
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

    /** The bytes: the written buffer in write mode (null before the first write), else the caller's.
        A later write may move the buffer. */
    const std::uint8_t* GetData() const;
    std::uint64_t GetSize() const { return size_; }

private:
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
