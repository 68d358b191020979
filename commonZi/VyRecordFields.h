#pragma once
// Field helpers shared by the record readers and writers of the document layer.

#include "common/VySerializer.h"

#include <cstdint>
#include <string>

namespace VyRecordFields
{

/** A byte string (uint32 count, then the bytes) read whole, zero bytes included; the count is
    checked against the bytes left. bytes is unchanged after a failure. */
inline bool ReadByteString(VySerializer& in, std::string& bytes)
{
    std::uint32_t length = 0;
    if (!in.ReadLength(&length) || length > in.GetRemaining())
        return false;
    std::string read(length, '\0');
    if (length > 0 && !in.ReadBytes(read.data(), length))
        return false;
    bytes = std::move(read);
    return true;
}

/** Reads an int32 that the current format no longer uses. */
inline bool SkipInt32(VySerializer& in)
{
    std::int32_t unused = 0;
    return in.ReadInt32(&unused);
}

inline bool SkipBool(VySerializer& in)
{
    bool unused = false;
    return in.ReadBool(&unused);
}

} // namespace VyRecordFields
