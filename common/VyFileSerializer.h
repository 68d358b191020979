#pragma once
// Typed binary stream over a file.

#include "common/VySerializer.h"

#include <fstream>
#include <string>

/**
    A VySerializer over a binary file, opened at construction: mode 1 creates or truncates the file
    for writing, mode 0 opens it for reading. Other processes may read and write the file meanwhile.
    A file that cannot be opened (or a path that is not valid UTF-16) gives an invalid serializer
    whose operations all fail. The destructor closes the file.
*/
class VyFileSerializer : public VySerializer
{
public:
    VyFileSerializer(const std::wstring& path, int mode);
    ~VyFileSerializer() override = default;

    bool IsValid() const override;

    void Rewind() override;
    /** True when the stream is still good afterwards; a short read fails. */
    bool WriteRaw(const void* data, std::uint64_t length) override;
    bool ReadRaw(void* buffer, std::uint64_t length) override;
    void StepBack(std::uint64_t length) override;
    /** The file's current size minus the position, clamped to 0xFFFFFFFF; 0 after a failure. */
    std::uint32_t GetRemaining() override;

private:
    std::fstream file_;
};
