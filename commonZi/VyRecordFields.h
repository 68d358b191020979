#pragma once
// Field helpers shared by the record readers and writers of the document layer.

#include "common/VySerializer.h"

#include <cstdint>
#include <string>

namespace VyRecordFields
{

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
