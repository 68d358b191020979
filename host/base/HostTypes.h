#pragma once
// Scalar types of the host's programming interface.

#include <cstdint>

namespace hs {

using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using uchar = unsigned char;

// The host's 16-bit boolean, as stored in persistent data.
using bool16 = std::int16_t;
inline constexpr bool16 kFalse = 0;
inline constexpr bool16 kTrue = 1;

using PMReal = double;

// A unique object ID inside one database; 0 is no object.
using UID = std::uint32_t;
inline constexpr UID kInvalidUID = 0;

// Result of a host operation: 0 is success, anything else a failure code. Plain integers do not
// convert to it implicitly.
enum ErrorCode : std::int32_t {
  kSuccess = 0,
  kFailure = 1,
};

}  // namespace hs
